#include "game/items/puzle_item_behaviour.h"
#include "game/maps/map_test.h"
#include "game/player/player_controller.h"

namespace Testing {
namespace {

using Puzzle = PuzleName;
using Thing = PuzleItemName;

class Sawmill : public MapTest {
protected:
    void Arrive() { Visit(GameScene::ALMACEN); }

    void PlayForTheOilCan() {
        Give(Thing::LLAVE_GUARDA);
        PlayLinks(player, GuardOfficeLinks());
    }

    void PlayForTheSpareKeys() {
        Give(Thing::BIDON_GASOLINA);
        Item(Thing::BIDON_GASOLINA).object().Require<CombustibleBehaviour>().lleno = true;
        Give(Thing::LLAVE_ALMACEN_CAFETERIA);
        PlayLinks(player, KartLinks());
    }
};

TEST_F(Sawmill, BothVisitsCanBePlayedWithKeysAndByTouch) {
    for (const std::uint64_t seed : {1, 2}) {
        SCOPED_TRACE(seed);
        Start(seed, seed == 3);
        Arrive();
        PlayForTheOilCan();
        EXPECT_TRUE(PlayerCarries(Thing::ACEITERA));
        PlayForTheSpareKeys();
        EXPECT_TRUE(PlayerCarries(Thing::LLAVES_REPUESTO));
    }
}

}  // namespace
}  // namespace Testing
