// GAME_root: the one root object. It owns the record, every element on screen and every top-level
// operation; the operations are defined by subsystem, one source file per area of behaviour.
#pragma once

#include "runtime/core/Runtime.hpp"
#include "shell/GameRecord.hpp"

namespace vimble {

class GAME_root : public Element, public GameRecord {
public:
    explicit GAME_root(Runtime& runtime);

    Runtime& runtime() { return runtime_; }

    // Start-up
    void APP_START();

private:
    Runtime& runtime_;
};

}  // namespace vimble
