// Makes the interface components creatable from content files.
#include "engine/assets/type_registry.hpp"
#include "game/ui/hud_preview.hpp"
#include "game/ui/onboarding.hpp"
#include "game/ui/save_notice.hpp"
#include "game/ui/stay_in_view.hpp"
#include "game/ui/dev_only.hpp"
#include "game/ui/home_screen.hpp"
#include "game/ui/level_map_screen.hpp"
#include "game/ui/settings_panel.hpp"
#include "game/ui/ui_manager.hpp"

ENGINE_REGISTER(project::ui::UIManager, "UIManager");
ENGINE_REGISTER(project::ui::DevOnly, "DevOnly");
ENGINE_REGISTER(project::ui::HomeScreen, "HomeScreen");
ENGINE_REGISTER(project::ui::LevelMapScreen, "LevelMapScreen");
ENGINE_REGISTER(project::ui::SettingsPanel, "SettingsPanel");
ENGINE_REGISTER(project::ui::Onboarding, "Onboarding");
ENGINE_REGISTER(project::ui::HudPreview, "HudPreview");
ENGINE_REGISTER(project::ui::StayInView, "StayInView");
ENGINE_REGISTER(project::ui::SaveNotice, "SaveNotice");
