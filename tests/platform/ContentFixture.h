/*
 * Lets a test write its own asset files and have the engine load them. SetUp points Resources at a
 * new temporary folder; tests call Write before the load that needs the file, then Frames to move
 * the world on. TearDown resets the world while the folder still exists, and deletes the folder
 * last.
 */
#pragma once
// Shared fixture for tests that load content: a fresh world and a private asset folder.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "platform/Engine.h"
#include "platform/Resources.h"

namespace sw::test {

class ContentFixture : public ::testing::Test {
protected:
    void SetUp() override {
        static std::atomic<int> counter{0};
        // The process id keeps test processes running side by side apart, and the counter keeps
        // tests within one process apart.
        root = std::filesystem::temp_directory_path() /
               ("sw_assets_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
        std::filesystem::create_directories(root);
        Resources::SetAssetRoot(root.string());
        World::Reset();
    }
    void TearDown() override {
        World::Reset();
        Resources::SetAssetRoot("");
        std::error_code ec;
        // The error_code overload reports a failed delete without throwing out of TearDown.
        std::filesystem::remove_all(root, ec);
    }
    void Write(const std::string& assetPath, const std::string& text) {
        auto p = root / assetPath;
        std::filesystem::create_directories(p.parent_path());
        // The temporary stream closes at the end of the statement, so the text is on file before
        // the next load.
        std::ofstream(p) << text;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) World::Get().Step(1.0f / 60.0f);
    }
    // Objects of the world outside the hidden template scene.
    static size_t VisibleObjects() {
        size_t n = 0;
        // Objects with no scene are left out too.
        for (auto* go : World::Get().AllObjects())
            if (go->GetScene() && !go->GetScene()->IsHidden()) ++n;
        return n;
    }
    std::filesystem::path root;
};

}  // namespace sw::test
