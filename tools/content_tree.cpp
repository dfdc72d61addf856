// Prints the object trees content files load into, every object and every field of every
// component written out (references as paths from the file's root), so two versions of a file
// can be compared by what they build rather than by how they are written:
//   content_tree [--assets DIR] templates/levels/Level9.json scenes/UiDemo.json ...
// A scene's root objects are printed as the children of one object named after the scene.
// Load errors go to the log and the file is printed as null; the exit code is 1 then.
#include <CLI/CLI.hpp>
#include <cstdio>
#include <fstream>

#include "platform/Engine.h"
#include "platform/ProjectSettings.h"

using namespace sw;

namespace {

Json SceneTree(const std::string& path) {
    auto text = Resources::ReadText(path);
    if (!text) return nullptr;
    LoadError e;
    Json doc = ParseJson(*text, path, e);
    if (!e.Empty()) {
        Log::Error("{}", e.ToString());
        return nullptr;
    }
    ObjectTreeLoader loader(std::move(doc), path, TemplateScene());
    loader.Step();
    if (loader.Failed()) return nullptr;
    GameObject* holder = GameObject::Create(path);
    World::Get().MoveToScene(holder, TemplateScene());
    for (GameObject* root : loader.Take()) root->transform()->SetParent(holder->transform(), false);
    return TreeToJson(holder);
}

Json TemplateTree(const std::string& path) {
    auto t = Resources::Load<Template>(path);
    return t ? TreeToJson(const_cast<GameObject*>(t->Prototype())) : Json(nullptr);
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App cli{"content_tree"};
    std::string assets = SW_ASSET_DIR;
    std::vector<std::string> files;
    cli.add_option("--assets", assets, "asset folder (default: the source tree's assets)");
    cli.add_option("files", files, "asset paths of templates (templates/...) or scenes (scenes/...)")->required();
    CLI11_PARSE(cli, argc, argv);

    Resources::SetAssetRoot(assets);
    ProjectSettings::EnsureLoaded();
    Json out = Json::object();
    bool ok = true;
    for (auto& f : files) {
        Json tree = f.rfind("scenes/", 0) == 0 ? SceneTree(f) : TemplateTree(f);
        ok = ok && !tree.is_null();
        out[f] = std::move(tree);
    }
    std::printf("%s\n", out.dump(1).c_str());
    World::Reset();
    return ok ? 0 : 1;
}
