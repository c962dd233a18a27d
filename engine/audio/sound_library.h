#pragma once
// The clips content names: `sounds/<name>.wav` in the content folder, read once and shared by
// every source that plays them. Installed on every engine (it opens no sound device), so
// headless runs and the content check read the same clips. Tests add clips made in code.
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/core/engine.h"

namespace md {

class ContentLibrary;

class SoundLibrary : public Subsystem {
public:
    // `content` may be null: then only the clips added in code exist.
    explicit SoundLibrary(const ContentLibrary* content);

    // The clip named `name`, or null with `problem` saying why.
    std::shared_ptr<const AudioClip> find(const std::string& name, std::string& problem);
    void add(const std::string& name, AudioClip clip);

    // Through the engine's library when it has one (a bare engine in a test may not).
    static std::shared_ptr<const AudioClip> find(Engine* engine, const std::string& name, std::string& problem);

private:
    struct Entry {
        std::shared_ptr<const AudioClip> clip;
        std::string problem;
    };
    Entry load(const std::string& name) const;

    std::filesystem::path folder_;
    std::map<std::string, Entry, std::less<>> clips_;
};

}  // namespace md
