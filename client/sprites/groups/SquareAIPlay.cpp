/*
 * Switches a group between idling and cheering on a timer. Play finds the ISquareAIPlay on the
 * same object and begins with IDLE; OnUpdate then counts loopTime down, and Begin sets the next
 * action and its length.
 */
#include "client/sprites/groups/SquareAIPlay.h"

#include "client/framework/boot/Debug.h"
#include "engine/base/Random.h"
#include "engine/base/Time.h"
#include "engine/scene/Fields.h"

namespace GameFramework {

using namespace Engine;
using enum SPRITE_ACTION_ENUM;

namespace {
const ComponentClass<SquareAIPlay> kRegistered;
}

Handle<ISquareAIPlay> SquareAIPlay::SquareAIPlayer() {
    // A group once found is kept; a failed lookup is tried again on the next call.
    if (!mSquareAIPlay) mSquareAIPlay = GetComponent<ISquareAIPlay>();
    if (!mSquareAIPlay) Debug::LogError("ISquareAIPlay get failed");
    return mSquareAIPlay;
}

void SquareAIPlay::Play() {
    if (!SquareAIPlayer()) return;
    isAIplay = true;
    Begin(IDLE);
}

void SquareAIPlay::Reflect(Fields& fields) {
    fields("idleMinTime", idleMinTime);
    fields("idleMaxTime", idleMaxTime);
    fields("cheerTime", cheerTime);
}

void SquareAIPlay::OnUpdate() {
    if (!isAIplay || !mSquareAIPlay) return;
    loopTime -= Time::Delta();
    // With the default times, 2 to 4 seconds of idling alternate with 1 second of cheering.
    if (loopTime < 0) Begin(curAction == IDLE ? CHEER : IDLE);
}

void SquareAIPlay::Begin(SPRITE_ACTION_ENUM action) {
    curAction = action;
    loopTime = action == IDLE ? Random::Range(idleMinTime, idleMaxTime) : cheerTime;
    mSquareAIPlay->ChangeAction(action, -1);
}

}  // namespace GameFramework
