// Makes the haptics components nameable from content files.
#include "engine/assets/type_registry.hpp"
#include "engine/haptics/feedback_player.hpp"
#include "engine/haptics/haptic_feedback.hpp"

ENGINE_REGISTER(engine::haptics::FeedbackPlayer, "FeedbackPlayer");
ENGINE_REGISTER(engine::haptics::HapticFeedback, "HapticFeedback");
