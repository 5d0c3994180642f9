// GAME_root: the one root object. It composes the subsystems' faces, so every operation is callable on
// the root under its own name, and owns the record and every element on screen.
#pragma once

#include "challenge/Challenge.hpp"
#include "data/Data.hpp"
#include "monetisation/Monetisation.hpp"
#include "presentation/Presentation.hpp"
#include "services/Services.hpp"
#include "shell/GameRecord.hpp"
#include "shell/Shell.hpp"

namespace vimble {

class GAME_root final : public Shell,
                        public Challenge,
                        public Data,
                        public Monetisation,
                        public Services,
                        public Presentation {
public:
    explicit GAME_root(Runtime& runtime);

    Shell& shell() override { return *this; }
    Challenge& challenge() override { return *this; }
    Data& data() override { return *this; }
    Monetisation& monetisation() override { return *this; }
    Services& services() override { return *this; }
    Presentation& presentation() override { return *this; }
};

}  // namespace vimble
