// The chat and Yarn bridge types that content files can name: what each reads from a file, the
// methods authored events may call, and the name it is registered under.
#include "engine/assets/reflect.hpp"
#include "engine/assets/resources.hpp"
#include "engine/assets/scene_reader.hpp"
#include "engine/assets/template.hpp"
#include "engine/core/application.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/prefs/preferences.hpp"
#include "engine/render/sprite.hpp"
#include "engine/tween/shortcuts.hpp"
#include "engine/widgets/image.hpp"
#include "engine/widgets/scroll_view.hpp"
#include "engine/widgets/text_label.hpp"
#include "engine/yarn/object_command.hpp"
#include "game/dialogue/bubble_switcher.hpp"
#include "game/dialogue/chat_bubble_layout.hpp"
#include "game/dialogue/chat_message_view.hpp"
#include "game/dialogue/chat_options.hpp"
#include "game/dialogue/chat_parser.hpp"
#include "game/dialogue/chat_preview_driver.hpp"
#include "game/dialogue/custom_variable_storage.hpp"
#include "game/dialogue/dialogue_runner_reference.hpp"
#include "game/dialogue/dialogue_runner_variable.hpp"
#include "game/dialogue/rounded_box.hpp"
#include "game/dialogue/typing_pulse.hpp"
#include "game/dialogue/typing_skip.hpp"
#include "game/dialogue/yarn_animation_controller.hpp"
#include "game/dialogue/yarn_command_set_int.hpp"
#include "game/dialogue/yarn_command_set_string.hpp"
#include "game/dialogue/yarn_outcome_controller.hpp"
#include "game/dialogue/yarn_program_reference.hpp"
#include "game/dialogue/yarn_program_switcher.hpp"
#include "game/dialogue/yarn_program_variable.hpp"
#include "game/variables/bool_variable.hpp"
#include "game/variables/int_variable.hpp"
#include "game/variables/string_variable.hpp"

using engine::widgets::RectTransform;
using engine::yarn::Value;
using engine::yarn::ValueKind;
namespace pd = project::dialogue;

namespace project::dialogue {

// Each reflect function ties the strings content files use to members of the class: `field` for
// what is read, `method` for what authored events may call. The strings are the contract with
// those files, so a member can be renamed in code, but its string cannot without changing the
// files.
void BubbleSwitcher::reflect(engine::TypeInfo<BubbleSwitcher>& t) {
  t.field("_playerName", &BubbleSwitcher::_playerName)
      .field("_playerBubble", &BubbleSwitcher::_playerBubble)
      .field("_otherBubble", &BubbleSwitcher::_otherBubble)
      .method("OnLineUpdated", &BubbleSwitcher::OnLineUpdated);
}

// No methods are listed: sizing runs from onLateTick and updateLayout, not from authored events.
// The defaults of the four measures are set in the header.
void ChatBubbleLayout::reflect(engine::TypeInfo<ChatBubbleLayout>& t) {
  t.field("bubble", &ChatBubbleLayout::bubble)
      .field("typing", &ChatBubbleLayout::typing)
      .field("text", &ChatBubbleLayout::text)
      .field("image", &ChatBubbleLayout::image)
      .field("maxWidthFraction", &ChatBubbleLayout::maxWidthFraction)
      .field("padding", &ChatBubbleLayout::padding)
      .field("imageHeight", &ChatBubbleLayout::imageHeight)
      .field("gap", &ChatBubbleLayout::gap);
}

// Being a static member, this can name the private references, which is how a template fills them
// without public setters.
void ChatMessageView::reflect(engine::TypeInfo<ChatMessageView>& t) {
  t.field("_isTyping", &ChatMessageView::_isTyping)
      .field("_speechBubble", &ChatMessageView::_speechBubble)
      .field("_text", &ChatMessageView::_text)
      .field("_image", &ChatMessageView::_image)
      .method("SetIsTyping", &ChatMessageView::SetIsTyping)
      .method("SetImage", &ChatMessageView::SetImage)
      .method("SetText", &ChatMessageView::SetText);
}

// The three events for endings and the one for posted bubbles are fields, so what they trigger is
// decided in the content. Of the methods, SetText has to be wired to run before SendText, which
// posts whatever line is stored at that moment. `Text` and the two reported flags are run-time
// state and are not listed.
void ChatParser::reflect(engine::TypeInfo<ChatParser>& t) {
  t.field("_levelIndex", &ChatParser::_levelIndex)
      .field("_playerChat", &ChatParser::_playerChat)
      .field("_otherChat", &ChatParser::_otherChat)
      .field("_chatParent", &ChatParser::_chatParent)
      .field("_onChatInstantiated", &ChatParser::_onChatInstantiated)
      .field("_typingDurationByTextLength", &ChatParser::_typingDurationByTextLength)
      .field("_otherStartTypingDelay", &ChatParser::_otherStartTypingDelay)
      .field("_scrollRect", &ChatParser::_scrollRect)
      .field("_winWaitTime", &ChatParser::_winWaitTime)
      .field("_loseWaitTime", &ChatParser::_loseWaitTime)
      .field("_onWin", &ChatParser::_onWin)
      .field("_onLose", &ChatParser::_onLose)
      .field("_onComplete", &ChatParser::_onComplete)
      .method("SetText", &ChatParser::SetText)
      .method("SendText", &ChatParser::SendText)
      .method("ParseCommand", &ChatParser::ParseCommand)
      .method("ClearChat", &ChatParser::ClearChat);
}

// The template argument on Choose names the type of its one parameter. The button at place i in
// `_buttons` has to pass i, or the wrong option is answered. `shown_` is not listed, since Show
// and Hide alone keep it in step with the buttons.
void ChatOptions::reflect(engine::TypeInfo<ChatOptions>& t) {
  t.field("_runner", &ChatOptions::_runner)
      .field("_buttons", &ChatOptions::_buttons)
      .field("_panel", &ChatOptions::_panel)
      .field("_onChosen", &ChatOptions::_onChosen)
      .method("Show", &ChatOptions::Show)
      .method<std::int32_t>("Choose", &ChatOptions::Choose)
      .method("Hide", &ChatOptions::Hide);
}

// The three events carry the playback: wired to ChatParser they fit SetText, SendText and
// ParseCommand, whose parameters match. There is no method to start it, as onStart does that.
void ChatPreviewDriver::reflect(engine::TypeInfo<ChatPreviewDriver>& t) {
  t.field("lines", &ChatPreviewDriver::lines)
      .field("startDelay", &ChatPreviewDriver::startDelay)
      .field("interval", &ChatPreviewDriver::interval)
      .field("onLineUpdate", &ChatPreviewDriver::onLineUpdate)
      .field("onLineEnd", &ChatPreviewDriver::onLineEnd)
      .field("onCommand", &ChatPreviewDriver::onCommand);
}

// There are no fields to author: the key prefixes are constants and the values live in the
// preference store. An event that calls ResetToDefaults leaves them as they are, since its body is
// empty.
void CustomVariableStorage::reflect(engine::TypeInfo<CustomVariableStorage>& t) {
  t.method("ResetToDefaults", &CustomVariableStorage::ResetToDefaults);
}

// Whatever can be authored comes from the base, as this class lists no field of its own. The
// template arguments have to repeat those in the class declaration.
void DialogueRunnerReference::reflect(engine::TypeInfo<DialogueRunnerReference>& t) {
  t.base<common::variables::Reference<engine::Ref<engine::yarn::DialogueRunner>,
                                      DialogueRunnerVariable>>();
}

// Describes only the base; the value type named here has to be the one the class is derived from.
void DialogueRunnerVariable::reflect(engine::TypeInfo<DialogueRunnerVariable>& t) {
  t.base<common::variables::Variable<engine::Ref<engine::yarn::DialogueRunner>>>();
}

void DialogueRunnerVariableChangeEvent::reflect(
    engine::TypeInfo<DialogueRunnerVariableChangeEvent>& t) {
  t.base<common::variables::VariableChangeEvent<engine::Ref<engine::yarn::DialogueRunner>>>();
}

// The Graphic base is named as well, so that what it reflects is kept alongside the radius.
void RoundedBox::reflect(engine::TypeInfo<RoundedBox>& t) {
  t.base<engine::widgets::Graphic>().field("radius", &RoundedBox::radius);
}

void TypingPulse::reflect(engine::TypeInfo<TypingPulse>& t) {
  t.field("minAlpha", &TypingPulse::minAlpha).field("halfPeriod", &TypingPulse::halfPeriod);
}

// StartSkip and EndSkip are listed as a pair, so authored events can both begin and end a skip.
void TypingSkip::reflect(engine::TypeInfo<TypingSkip>& t) {
  t.field("speed", &TypingSkip::speed)
      .method("StartSkip", &TypingSkip::StartSkip)
      .method("EndSkip", &TypingSkip::EndSkip);
}

void YarnAnimationController::reflect(engine::TypeInfo<YarnAnimationController>& t) {
  t.base<ReferenceBehaviour>()
      .field("_animator", &YarnAnimationController::_animator)
      .field("_commandHandlerName", &YarnAnimationController::_commandHandlerName);
}

// The value to set is not a field: it comes with the script command, which reaches SetInt through
// the registration at the end of this file, so no method is listed either.
void YarnCommandSetInt::reflect(engine::TypeInfo<YarnCommandSetInt>& t) {
  t.field("_stringVariable", &YarnCommandSetInt::_stringVariable);
}

// Set up like YarnCommandSetInt: only the target is authored, and the string comes from the
// command.
void YarnCommandSetString::reflect(engine::TypeInfo<YarnCommandSetString>& t) {
  t.field("_stringVariable", &YarnCommandSetString::_stringVariable);
}

void YarnOutcomeController::reflect(engine::TypeInfo<YarnOutcomeController>& t) {
  t.base<ReferenceBehaviour>().field("_conversationOutcome",
                                     &YarnOutcomeController::_conversationOutcome);
}

// Follows the pattern of DialogueRunnerReference, with the program in place of the runner.
void YarnProgramReference::reflect(engine::TypeInfo<YarnProgramReference>& t) {
  t.base<
      common::variables::Reference<engine::Ref<engine::yarn::YarnProgram>, YarnProgramVariable>>();
}

void YarnProgramSwitcher::reflect(engine::TypeInfo<YarnProgramSwitcher>& t) {
  t.base<ReferenceBehaviour>()
      .field("_dialogueRunner", &YarnProgramSwitcher::_dialogueRunner)
      .field("_dialogueRunnerVariable", &YarnProgramSwitcher::_dialogueRunnerVariable);
}

void YarnProgramVariable::reflect(engine::TypeInfo<YarnProgramVariable>& t) {
  t.base<common::variables::Variable<engine::Ref<engine::yarn::YarnProgram>>>();
}

void YarnProgramVariableChangeEvent::reflect(engine::TypeInfo<YarnProgramVariableChangeEvent>& t) {
  t.base<common::variables::VariableChangeEvent<engine::Ref<engine::yarn::YarnProgram>>>();
}

}  // namespace project::dialogue

namespace project {

// Registers the types through an explicit call, without relying on static initializers. A type has
// to be added here with the same string as in its ENGINE_REGISTER line, where it has one. The
// object commands do not go into `registry`, so a second call, even with another registry,
// registers them again.
void registerDialogueTypes(engine::TypeRegistry& registry) {
  registry.add<pd::CustomVariableStorage>("CustomVariableStorage");
  registry.add<pd::YarnCommandSetInt>("YarnCommandSetInt");
  registry.add<pd::YarnCommandSetString>("YarnCommandSetString");
  registry.add<pd::YarnOutcomeController>("YarnOutcomeController");
  registry.add<pd::YarnAnimationController>("YarnAnimationController");
  registry.add<pd::YarnProgramSwitcher>("YarnProgramSwitcher");
  registry.add<pd::DialogueRunnerVariable>("DialogueRunnerVariable");
  registry.add<pd::DialogueRunnerReference>("DialogueRunnerReference");
  registry.add<pd::YarnProgramVariable>("YarnProgramVariable");
  registry.add<pd::YarnProgramReference>("YarnProgramReference");
  registry.add<pd::DialogueRunnerVariableChangeEvent>("DialogueRunnerVariableChangeEvent");
  registry.add<pd::YarnProgramVariableChangeEvent>("YarnProgramVariableChangeEvent");
  registry.add<project::dialogue::ChatParser>("ChatParser");
  registry.add<project::dialogue::ChatMessageView>("ChatMessageView");
  registry.add<project::dialogue::ChatOptions>("ChatOptions");
  registry.add<project::dialogue::BubbleSwitcher>("BubbleSwitcher");
  registry.add<project::dialogue::ChatBubbleLayout>("ChatBubbleLayout");
  registry.add<project::dialogue::RoundedBox>("RoundedBox");
  registry.add<project::dialogue::ChatPreviewDriver>("ChatPreviewDriver");
  registry.add<project::dialogue::TypingPulse>("TypingPulse");
  registry.add<project::dialogue::TypingSkip>("TypingSkip");
  // Scripts set the game's values through object commands (`<<set_int ObjectName 7>>`).
  engine::yarn::registerObjectCommand<pd::YarnCommandSetInt>(pd::YarnCommandSetInt::kCommandName,
                                                             &pd::YarnCommandSetInt::SetInt);
  // The command's name comes from the class constant, so the word scripts use is not repeated
  // here.
  engine::yarn::registerObjectCommand<pd::YarnCommandSetString>(
      pd::YarnCommandSetString::kCommandName, &pd::YarnCommandSetString::SetString);
}

}  // namespace project
