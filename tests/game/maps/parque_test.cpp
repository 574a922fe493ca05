#include "game/items/puzle_item_behaviour.h"
#include "game/maps/map_test.h"
#include "game/player/player_controller.h"

namespace Testing {
namespace {

using Puzzle = PuzleName;
using Thing = PuzleItemName;

class Park : public MapTest {
protected:
    void Arrive() { Visit(GameScene::PARQUE); }
};

TEST_F(Park, BothVisitsCanBePlayedWithKeysAndByTouch) {
    for (const std::uint64_t seed : {1, 2, 3}) {
        SCOPED_TRACE(seed);
        Start(seed, seed == 3);
        Arrive();
        PlayLinks(player, JacketLinks());
        EXPECT_TRUE(PlayerCarries(Thing::LLAVE_GUARDA));
        Give(Thing::ACEITERA);
        PlayLinks(player, CraneLinks());
        EXPECT_TRUE(PlayerCarries(Thing::BIDON_GASOLINA));
        Give(Thing::MONEDA);
        PlayLinks(player, PaintGunLinks());
        EXPECT_TRUE(PlayerCarries(Thing::PISTOLA_PINTURA));
    }
}

}  // namespace
}  // namespace Testing
