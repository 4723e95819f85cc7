// Makes the touch receivers and the countdown nameable from content files.
#include "engine/assets/type_registry.hpp"
#include "game/ui/click_receiver.hpp"
#include "game/ui/countdown_timer.hpp"
#include "game/ui/hold_receiver.hpp"

ENGINE_REGISTER(project::ClickReceiver, "ClickReceiver");
ENGINE_REGISTER(project::HoldReceiver, "HoldReceiver");
ENGINE_REGISTER(project::CountdownTimer, "CountdownTimer");
