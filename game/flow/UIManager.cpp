/*
 * Instantiates the panel template for the record mode, declared extern in UIManager.h.
 */
#include "game/flow/UIManager.h"

#include "game/flow/GameManager.h"
#include "game/flow/UIManagerT.inl"
#include "game/flow/WordManager.h"

namespace game {

template class UIManagerT<RecordMode, UIManager>;

}  // namespace game
