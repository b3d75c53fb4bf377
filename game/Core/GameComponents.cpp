/*
 * Fills the registry it is handed with the game's component types, from the managers down to
 * single UI widgets, in one straight pass without conditions. Most types are named here one by
 * one, so a new component class needs both its header above and a Register line below. Perk
 * effects are the exception: they come in through the table of PerkRegistry, so a new perk effect
 * belongs there. The function keeps no state; what it leaves behind is in the registry.
 */
#include "game/Core/GameComponents.h"

#include "game/Core/DataManager.h"
#include "game/Core/GameManager.h"
#include "game/Core/SoundManager.h"
#include "game/Ingame/Effect/BackgroundObject.h"
#include "game/Ingame/Effect/ChainArc.h"
#include "game/Ingame/Effect/DamageEffect.h"
#include "game/Ingame/Effect/EffectManager.h"
#include "game/Ingame/Effect/EffectSpawner.h"
#include "game/Ingame/Effect/SpawnVFX.h"
#include "game/Ingame/Effect/SpriteOutline.h"
#include "game/Ingame/Enemy/EnemyBase.h"
#include "game/Ingame/Enemy/EnemyManager.h"
#include "game/Ingame/Gun/BulletBase.h"
#include "game/Ingame/Gun/DoublePistol.h"
#include "game/Ingame/Gun/GunBase.h"
#include "game/Ingame/Gun/Rifle.h"
#include "game/Ingame/Gun/ShotGun.h"
#include "game/Ingame/Perk/PerkManager.h"
#include "game/Ingame/Perk/PerkRegistry.h"
#include "game/Ingame/Player/EnemyChecker.h"
#include "game/Ingame/Player/PlayerManager.h"
#include "game/Ingame/Player/PlayerObject.h"
#include "game/OutGame/OutGameManager.h"
#include "game/OutGame/UI/CannotBuyPanel.h"
#include "game/OutGame/UI/CoinIndicator.h"
#include "game/OutGame/UI/ColourBlindPalette.h"
#include "game/OutGame/UI/FpsReadout.h"
#include "game/OutGame/UI/ResetConfirmPanel.h"
#include "game/OutGame/UI/SettingChoice.h"
#include "game/OutGame/UI/SettingSlider.h"
#include "game/OutGame/UI/SettingStepper.h"
#include "game/OutGame/UI/SettingToggle.h"
#include "game/OutGame/UI/StatisticsButton.h"
#include "game/OutGame/UI/StatisticsPanel.h"
#include "game/OutGame/UI/EnemyBounded.h"
#include "game/OutGame/UI/SaveNotice.h"
#include "game/OutGame/UI/GemIndicator.h"
#include "game/OutGame/UI/HPInidicator.h"
#include "game/OutGame/UI/HudFeedback.h"
#include "game/OutGame/UI/HudNotice.h"
#include "game/OutGame/UI/OfflineRewardPanel.h"
#include "game/OutGame/UI/PerkPanel.h"
#include "game/OutGame/UI/PerkUpgradeElement.h"
#include "game/OutGame/UI/PurchaseButton.h"
#include "game/OutGame/UI/SettingButton.h"
#include "game/OutGame/UI/SettingPanel.h"
#include "game/OutGame/UI/ShopButton.h"
#include "game/OutGame/UI/SoundButton.h"
#include "game/OutGame/UI/StatPanel.h"
#include "game/OutGame/UI/StatUpgradeElement.h"
#include "game/OutGame/UI/TimeIndicator.h"
#include "game/OutGame/UI/BossHealthBar.h"
#include "game/OutGame/UI/UIManager.h"
#include "game/SDK/SDKInit.h"
#include "host/scene/ComponentRegistry.h"

namespace Game {

// Register is given no name and no factory, just the type as a template argument, so what the
// registry needs has to come from the class itself: DataManager, for one, derives from
// host::ComponentOf<DataManager> and declares kTypeName. Run this before loading content that
// names these types.
void RegisterGameComponents(host::ComponentRegistry& r) {
    r.Register<GameManager>();
    r.Register<DataManager>();
    r.Register<SoundManager>();
    r.Register<Ingame::Player::PlayerManager>();
    r.Register<Ingame::Player::PlayerObject>();
    r.Register<Ingame::Player::EnemyChecker>();
    // Each call covers the class in its angle brackets, which is why GunBase has a line of its own
    // beside Rifle, DoublePistol and ShotGun.
    r.Register<Ingame::Gun::GunBase>();
    r.Register<Ingame::Gun::Rifle>();
    r.Register<Ingame::Gun::DoublePistol>();
    r.Register<Ingame::Gun::ShotGun>();
    r.Register<Ingame::Gun::BulletBase>();
    // The enemy entry is BasicEnemy; EnemyBase has no line here.
    r.Register<Ingame::Enemy::BasicEnemy>();
    r.Register<Ingame::Enemy::EnemyManager>();
    r.Register<Ingame::Perk::PerkManager>();
    // Each PerkKind carries a registerEffect callable that receives this same registry, so which
    // types are added here depends on the perk table and not on this function. The table must be
    // complete by the time the loop runs, because a perk added to it later would miss this pass;
    // an empty table adds nothing.
    for (const Ingame::Perk::PerkKind& perk : Ingame::Perk::PerkRegistry::All()) perk.registerEffect(r);
    r.Register<Ingame::Effect::EffectManager>();
    r.Register<Ingame::Effect::EffectSpawner>();
    r.Register<Ingame::Effect::SpawnVFX>();
    r.Register<Ingame::Effect::ChainArc>();
    r.Register<Ingame::Effect::DamageEffect>();
    r.Register<Ingame::Effect::BackgroundObject>();
    r.Register<Ingame::Effect::SpriteOutline>();
    r.Register<OutGame::UI::UIManager>();
    // HPInidicator is how both the class and its header are spelled, so the name has to be written
    // this way here too.
    r.Register<OutGame::UI::HPInidicator>();
    r.Register<OutGame::UI::TimeIndicator>();
    r.Register<OutGame::UI::BossHealthBar>();
    r.Register<OutGame::UI::EnemyBounded>();
    r.Register<OutGame::UI::SaveNotice>();
    r.Register<OutGame::UI::CoinIndicator>();
    r.Register<OutGame::UI::GemIndicator>();
    r.Register<OutGame::UI::OfflineRewardPanel>();
    r.Register<OutGame::UI::StatUpgradeElement>();
    r.Register<OutGame::UI::PerkUpgradeElement>();
    r.Register<OutGame::UI::StatPanel>();
    r.Register<OutGame::UI::PerkPanel>();
    r.Register<OutGame::UI::ShopButton>();
    r.Register<OutGame::UI::CannotBuyPanel>();
    r.Register<OutGame::UI::HudNotice>();
    r.Register<OutGame::UI::HudFeedback>();
    r.Register<OutGame::UI::PurchaseButton>();
    r.Register<OutGame::UI::SettingButton>();
    r.Register<OutGame::UI::SettingPanel>();
    r.Register<OutGame::UI::SoundButton>();
    r.Register<OutGame::UI::SettingChoice>();
    r.Register<OutGame::UI::SettingToggle>();
    r.Register<OutGame::UI::SettingStepper>();
    r.Register<OutGame::UI::SettingSlider>();
    r.Register<OutGame::UI::ResetConfirmPanel>();
    r.Register<OutGame::UI::StatisticsButton>();
    r.Register<OutGame::UI::StatisticsPanel>();
    r.Register<OutGame::UI::ColourBlindPalette>();
    r.Register<OutGame::UI::FpsReadout>();
    r.Register<OutGame::OutGameManager>();
    r.Register<SDK::SDKInit>();
}

}  // namespace Game
