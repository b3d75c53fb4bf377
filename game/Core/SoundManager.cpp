#include "game/Core/SoundManager.h"

#include "game/Core/GameContent.h"
#include "game/Data/GameTables.h"
#include "host/audio/AudioSystem.h"
#include "host/scene/Scene.h"

namespace Game {

using Data::DamageType;
using Data::EnemyType;
using Data::SoundType;

void SoundManager::Init() {
    isSoundOn = true;
    if (host::AudioSource* bg = audioSource.Get()) PlaySoundWith(*bg, SoundType::Bg, true);
}

void SoundManager::SetSoundOnOff(bool turnOn) {
    isSoundOn = turnOn;
    GetScene().Service<host::AudioSystem>().SetPaused(!turnOn);
}

void SoundManager::PlaySoundWith(host::AudioSource& source, SoundType type, bool loop) {
    for (const Data::SoundData& row : soundDataList) {
        if (row.Type != type) continue;
        // A source mostly plays the same sound again (an enemy shocked by
        // every chain): the clip's text is copied only when it changes.
        if (source.Clip() != row.Clip) source.SetClip(row.Clip);
        source.SetLoop(loop);
        // The music's level is the music volume; every other sound is an effect.
        source.SetChannel(type == SoundType::Bg ? host::AudioChannel::Music : host::AudioChannel::Effects);
        // With sound off the clip is set but never started, not even later.
        if (isSoundOn) {
            source.Play();
            std::string line = Data::NameOf(type);
            line.insert(0, "Play ");
            GetScene().GetLog().Write(std::move(line));
        }
        return;
    }
}

void SoundManager::PlayDamageSound(host::AudioSource& source, DamageType damamgeType, bool loop) {
    SoundType type = SoundType::Damage;
    switch (damamgeType) {
        case DamageType::Critical: type = SoundType::CriticalDamage; break;
        case DamageType::Electric: type = SoundType::Electric; break;
        case DamageType::InstantDeath: type = SoundType::InstantDeath; break;
        default: type = SoundType::Damage; break;
    }
    PlaySoundWith(source, type, loop);
}

void SoundManager::PlayDeadSound(host::AudioSource& source, EnemyType enemyType, bool loop) {
    int n = static_cast<int>(enemyType);
    // Enemy2..Enemy5 have sounds of their own, numbered after the enemy type.
    SoundType type = (n >= 2 && n <= 5) ? static_cast<SoundType>(n + 501) : SoundType::Enemy1Dead;
    PlaySoundWith(source, type, loop);
}

void SoundManager::ToggleBG(host::AudioSource& source) {
    if (isSoundOn)
        source.Play();
    else
        source.Stop();
}

void SoundManager::LoadFields(host::FieldReader& in) {
    in.Component("audioSource", audioSource, host::Need::Required);
    // The list is the content's sound table, shared by every copy.
    if (auto* content = GetScene().TryService<GameContent>()) soundDataList = content->Tables().soundTable.soundDataList;
}

}  // namespace Game
