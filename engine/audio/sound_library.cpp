/*
 * Resolves sound names to decoded WAV clips and remembers the outcome by name, failures included.
 * Lookups go through find, which calls load on a miss; add puts clips made in code into the same
 * map, and the static find picks the engine's library or a temporary one.
 */
#include "engine/audio/sound_library.h"

#include "engine/graphics/resource_name.h"
#include "engine/scene/content_library.h"

namespace md {

SoundLibrary::SoundLibrary(const ContentLibrary* content) {
    if (content) folder_ = content->folder();
}

SoundLibrary::Entry SoundLibrary::load(const std::string& name) const {
    if (!isResourceName(name)) return {nullptr, "\"" + name + "\" is not a sound name (a file name in sounds/)"};
    std::filesystem::path file = folder_ / "sounds" / (name + ".wav");
    std::error_code ec;
    // With no folder the path would be relative to the working directory, so it is refused here.
    if (folder_.empty() || !std::filesystem::is_regular_file(file, ec))
        return {nullptr, "unknown sound \"" + name + "\": expected a file sounds/" + name + ".wav"};
    std::string problem;
    auto clip = readWavFile(file, problem);
    if (!clip) return {nullptr, problem};
    return {std::make_shared<const AudioClip>(std::move(*clip)), {}};
}

std::shared_ptr<const AudioClip> SoundLibrary::find(const std::string& name, std::string& problem) {
    auto it = clips_.find(name);
    // A failed load is kept with its problem, so the file isn't tried again until add replaces the
    // entry.
    if (it == clips_.end()) it = clips_.emplace(name, load(name)).first;
    problem = it->second.problem;
    return it->second.clip;
}

void SoundLibrary::add(const std::string& name, AudioClip clip) {
    clips_.insert_or_assign(name, Entry{std::make_shared<const AudioClip>(std::move(clip)), {}});
}

std::shared_ptr<const AudioClip> SoundLibrary::find(Engine* engine, const std::string& name, std::string& problem) {
    if (engine)
        if (auto* library = engine->subsystem<SoundLibrary>()) return library->find(name, problem);
    // The clip is shared, so it outlives this temporary library.
    SoundLibrary once(engine ? engine->content() : nullptr);
    return once.find(name, problem);
}

}  // namespace md
