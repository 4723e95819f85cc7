// Makes the interface components creatable from content files.
#include "engine/assets/type_registry.hpp"
#include "game/ui/ui_manager.hpp"

ENGINE_REGISTER(project::ui::UIManager, "UIManager");
