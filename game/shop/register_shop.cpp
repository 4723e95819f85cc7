// Makes the skins, the selection and the coin effect nameable from content files.
#include "engine/assets/type_registry.hpp"
#include "game/shop/coin_doober.hpp"
#include "game/shop/coin_reward.hpp"
#include "game/shop/doober_particle_system.hpp"
#include "game/shop/player_skin.hpp"
#include "game/shop/skin.hpp"
#include "game/shop/skin_card.hpp"
#include "game/shop/skin_collection.hpp"
#include "game/shop/skin_variable.hpp"

ENGINE_REGISTER(project::Skin, "Skin");
ENGINE_REGISTER(project::Skin::SkinVariableBase, "Variable<Skin>");
ENGINE_REGISTER(project::SkinVariable, "SkinVariable");
ENGINE_REGISTER(project::SkinVariableChangeEvent, "SkinVariableChangeEvent");
ENGINE_REGISTER(project::SkinCollection, "SkinCollection");
ENGINE_REGISTER(project::CoinDoober, "CoinDoober");
ENGINE_REGISTER(project::CoinReward, "CoinReward");
ENGINE_REGISTER(project::DooberParticleSystem, "DooberParticleSystem");
ENGINE_REGISTER(project::SkinCard, "SkinCard");
ENGINE_REGISTER(project::PlayerSkin, "PlayerSkin");
