/*
 * Finds the sound table's row for a sound type, sets its clip on the given source and starts it if
 * the switch is on. The damage and death calls only choose a sound type and then go through
 * PlaySoundWith. Init turns the switch on before it starts the background music, because a source
 * is not started while the switch is off.
 */
#pragma once
// Plays the game's sounds on the callers' own sources and holds the sound
// switch, which pauses or resumes all audio at once.
#include <string>
#include <vector>

#include "game/Data/Enums.h"
#include "game/Data/SoundData.h"
#include "host/audio/AudioSource.h"
#include "host/scene/Component.h"
#include "host/content/FieldReader.h"
#include "host/scene/Event.h"

namespace Game {

class SoundManager : public host::ComponentOf<SoundManager> {
public:
    static constexpr std::string_view kTypeName = "SoundManager";

    void Init();
    bool CheckSoundOnOff() const { return isSoundOn; }
    void SetSoundOnOff(bool turnOn);
    // The first row of the type wins; a type without a row leaves the source untouched.
    void PlaySoundWith(host::AudioSource& source, Data::SoundType type, bool loop);
    void PlayDamageSound(host::AudioSource& source, Data::DamageType damamgeType, bool loop);
    void PlayDeadSound(host::AudioSource& source, Data::EnemyType enemyType, bool loop);
    void ToggleBG(host::AudioSource& source);

    const std::vector<Data::SoundData>& SoundDataList() const { return soundDataList; }
    void SetSoundDataList(std::vector<Data::SoundData> list) { soundDataList = std::move(list); }
    host::AudioSource* AudioSource() const { return audioSource.Get(); }
    host::Event<> OnSoundToggled;

    void LoadFields(host::FieldReader& in) override;
    void VisitRefs(host::RefVisitor& v) override { v(audioSource); }

private:
    // LoadFields copies it from the scene's content, so the tables must be set before that.
    std::vector<Data::SoundData> soundDataList;
    host::Ref<host::AudioSource> audioSource;
    bool isSoundOn = false;
};

}  // namespace Game
