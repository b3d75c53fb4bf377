/*
 * Turns the template names in the gun, bullet and enemy tables into references to loaded
 * templates. ResolveTemplates walks the three tables row by row and hands each reference to
 * Resolve, which either replaces it or adds one message to the caller's error list. A bad row does
 * not stop the walk, so one call reports the problems of all three tables.
 */
#include "game/Core/GameContent.h"

#include "game/Ingame/Enemy/EnemyBase.h"
#include "game/Ingame/Gun/BulletBase.h"
#include "game/Ingame/Gun/GunBase.h"
#include "host/content/ContentLoader.h"

namespace Game {

namespace {

template <class T>
void Resolve(const host::ContentLoader& loader, host::TemplateRef& ref, const std::string& where,
             const char* component, std::vector<std::string>& errors) {
    // The lookup goes into a local, so a row that fails either check keeps the reference it had.
    host::TemplateRef found = loader.FindTemplate(ref.Name());
    if (!found) {
        errors.push_back(where + ": no template named '" + ref.Name() + "'");
        return;
    }
    // The check is made by the type T; `component` is only the name shown in the message.
    if (!found.Prototype<T>()) {
        errors.push_back(where + ": template '" + ref.Name() + "' has no " + component + " component");
        return;
    }
    ref = found;
}

}  // namespace

void GameContent::ResolveTemplates(const host::ContentLoader& loader, std::vector<std::string>& errors) {
    auto& guns = tables_.gunTable.gunData;
    for (size_t i = 0; i < guns.size(); ++i)
        Resolve<Ingame::Gun::GunBase>(loader, guns[i].Gun, "tables/guns.json: gunData[" + std::to_string(i) + "].Gun",
                                      "GunBase", errors);
    auto& bullets = tables_.bulletTable.bulletData;
    for (size_t i = 0; i < bullets.size(); ++i)
        Resolve<Ingame::Gun::BulletBase>(loader, bullets[i].Bullet,
                                         "tables/bullets.json: bulletData[" + std::to_string(i) + "].Bullet",
                                         "BulletBase", errors);
    auto& enemies = tables_.enemyTable.enemyDatas;
    for (size_t i = 0; i < enemies.size(); ++i)
        Resolve<Ingame::Enemy::EnemyBase>(loader, enemies[i].EnemyTemplate,
                                          "tables/enemies.json: enemyDatas[" + std::to_string(i) + "].EnemyTemplate",
                                          "BasicEnemy", errors);
}

}  // namespace Game
