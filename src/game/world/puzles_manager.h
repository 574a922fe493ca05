#pragma once

#include "engine/localization/localization.h"
#include "engine/ui/sprite.h"
#include "game/game.h"

namespace Game {

/// A puzzle of one map.
struct GamePuzle {
    void Describe(Fields& fields);
    void Initialize() { completed = false; }
    void OnComplete() { completed = true; }

    GameScene scene = GameScene::MENU;
    PuzleName puzleName = PuzleName::NONE;
    TextKey descriptionKey;
    TextKey nameKey;
    Sprite icon;
    bool completed = false;
};

/// Which puzzles this run has completed, and what was drawn for it. Nothing of it is saved.
class PuzlesManager : public Component {
public:
    static inline Ref<PuzlesManager> instance;

    void Describe(Fields& fields) override;

    void OnStartGame();
    void ResetData();
    /// Completes the current map's record of the puzzle.
    void OnCompletePuzle(PuzleName puzle);

    /// These go by the first record of that name, in any map.
    bool IsCompleted(PuzleName puzle) const;
    const GamePuzle* GetPuzleData(PuzleName puzle) const;

    /// The card of the worker whose turn it is.
    PuzleItemName GetCardItemById() const;

    void OnEnterPuzleTrigger(PuzleName puzle);
    void OnLeavePuzleTrigger(PuzleName puzle);

    std::vector<GamePuzle> puzles;
    /// The workers' names, in the order of their cards.
    std::vector<std::string> trabajadores;
    int idTrabajador = 0;
    /// The jacket that holds the guard's key.
    int idChaqueta = 0;
    bool lever1 = false;
    bool lever2 = false;
    bool lever3 = false;
    /// The park's hatch has been pushed over.
    bool compuertaAbierta = false;
    PuzleName playerNearPuzle = PuzleName::NONE;

private:
    void OnCreate() override;
};

}  // namespace Game
