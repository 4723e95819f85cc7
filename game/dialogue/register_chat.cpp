// Makes the chat screen's components creatable from content files.
#include "engine/assets/type_registry.hpp"
#include "game/dialogue/bubble_switcher.hpp"
#include "game/dialogue/chat_bubble_layout.hpp"
#include "game/dialogue/chat_message_view.hpp"
#include "game/dialogue/chat_parser.hpp"
#include "game/dialogue/chat_preview_driver.hpp"
#include "game/dialogue/rounded_box.hpp"
#include "game/dialogue/typing_pulse.hpp"
#include "game/dialogue/typing_skip.hpp"

// Each string ties a component to the name that content files give it, and has to match the one
// registerDialogueTypes uses for the same class. A new chat component needs its header included
// above, since the macro takes the type itself.
ENGINE_REGISTER(project::dialogue::ChatParser, "ChatParser");
ENGINE_REGISTER(project::dialogue::ChatMessageView, "ChatMessageView");
ENGINE_REGISTER(project::dialogue::BubbleSwitcher, "BubbleSwitcher");
ENGINE_REGISTER(project::dialogue::ChatBubbleLayout, "ChatBubbleLayout");
ENGINE_REGISTER(project::dialogue::RoundedBox, "RoundedBox");
ENGINE_REGISTER(project::dialogue::ChatPreviewDriver, "ChatPreviewDriver");
ENGINE_REGISTER(project::dialogue::TypingPulse, "TypingPulse");
ENGINE_REGISTER(project::dialogue::TypingSkip, "TypingSkip");
