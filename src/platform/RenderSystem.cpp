/*
 * Keeps a list of renderers and paints them: Draw builds the view from the main camera, lets the
 * renderers prepare, sorts those with something to show and draws them back to front. A renderer
 * stores its own slot in the list, so renderIndex_ and renderers_ must change together. Prepare
 * and Draw are separate passes because the batch key and the background fill depend on what
 * Prepare found.
 */
#include "platform/RenderSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/Camera.h"
#include "platform/Renderers.h"
#include "platform/SortingLayers.h"
#include "platform/Time.h"

namespace sw {

RenderSystem::RenderSystem() {
    systemId_ = World::Get().AddSystem(Phase::Render, [this] { Draw(); }, RenderOrder::WORLD);
}

RenderSystem::~RenderSystem() {
    for (auto* r : renderers_) r->renderIndex_ = -1;
    // dotPainter_ is compared and not dereferenced, so the dot is destroyed only through the
    // painter that made it, while that one is current.
    if (Painter* p = Painter::Current(); p && p == dotPainter_ && p->IsLive(dot_)) p->DestroyTexture(dot_);
}

void RenderSystem::Add(Renderer2D* r) {
    if (r->renderIndex_ >= 0) return;
    r->renderIndex_ = int(renderers_.size());
    // A new number on every Add: a renderer that is enabled again draws after its equals.
    r->renderSeq_ = ++addSeq_;
    renderers_.push_back(r);
}

void RenderSystem::Remove(Renderer2D* r) {
    int i = r->renderIndex_;
    if (i < 0 || size_t(i) >= renderers_.size() || renderers_[size_t(i)] != r) return;
    // The last entry fills the hole, so removal shifts nothing. If r is itself the last, this
    // assigns it to its own slot, which is why its index becomes -1 only afterwards.
    renderers_[size_t(i)] = renderers_.back();
    renderers_[size_t(i)]->renderIndex_ = i;
    renderers_.pop_back();
    r->renderIndex_ = -1;
    // Keeps LastOrder free of pointers to renderers that have left.
    std::erase(order_, r);
}

RenderContext RenderSystem::MakeContext() const {
    RenderContext ctx;
    ctx.painter = Painter::Current();
    ctx.time = Time::time;
    ctx.targetSize = ctx.painter ? ctx.painter->TargetSize() : Vector2(0);
    float h = std::max(ctx.targetSize.y, 1.0f);
    float size = Camera::DEFAULT_SIZE;
    if (Camera* cam = Camera::Main()) {
        size = std::max(cam->orthographicSize, 1e-4f);
        ctx.viewCenter = Vector2(cam->transform()->Position());
    }
    // The camera size is half the view height: 1080 pixels at size 5 give 108 pixels per unit.
    ctx.pixelsPerUnit = h / (2.0f * size);
    Vector2 view = ctx.targetSize / ctx.pixelsPerUnit;
    ctx.viewRect = {ctx.viewCenter.x - view.x * 0.5f, ctx.viewCenter.y - view.y * 0.5f, view.x, view.y};
    return ctx;
}

TextureHandle RenderSystem::SoftDot() {
    Painter* p = Painter::Current();
    if (!p) return {};
    if (dot_ && dotPainter_ == p && p->IsLive(dot_)) return dot_;
    constexpr int N = 32;
    std::vector<uint8_t> px(N * N * 4);
    for (int y = 0; y < N; ++y)
        for (int x = 0; x < N; ++x) {
            float dx = (x + 0.5f) / N * 2 - 1, dy = (y + 0.5f) / N * 2 - 1;
            float d = std::sqrt(dx * dx + dy * dy);
            // A solid core with a soft glow falling to zero at the rim.
            constexpr float CORE = 0.3f;
            // At distance 0.65 the base is 0.35 / 0.7 = 0.5, so alpha is about 0.354, stored as
            // 90.
            float a = d >= 1 ? 0.0f : d <= CORE ? 1.0f : std::pow((1.0f - d) / (1.0f - CORE), 1.5f);
            uint8_t* o = &px[size_t(y * N + x) * 4];
            o[0] = o[1] = o[2] = 255;
            o[3] = uint8_t(std::lround(std::clamp(a, 0.0f, 1.0f) * 255));
        }
    dot_ = p->CreateTexture(N, N, px.data(), N * 4);
    dotPainter_ = p;
    return dot_;
}

void RenderSystem::Draw() {
    // Cleared before the early returns, so a skipped frame leaves an empty order.
    order_.clear();
    if (!Painter::FrameDrawn()) return;
    RenderContext ctx = MakeContext();
    if (!ctx.painter) return;
    SortingLayers::Sync();
    Color bg = Color::FromHex(0x0b1026);
    if (Camera* cam = Camera::Main()) bg = cam->backgroundColor;
    bg.a = 1;

    struct Item {
        int layer, order;
        uint32_t batch;
        uint64_t seq;
        Renderer2D* r;
    };
    static thread_local std::vector<Item> items;
    items.clear();
    items.reserve(renderers_.size());
    bool covered = false;
    for (auto* r : renderers_) {
        Scene* scene = r->gameObject()->GetScene();
        if (scene && scene->IsHidden()) continue;
        if (!r->Prepare(ctx)) continue;
        covered = covered || r->CoversView();
        items.push_back({r->SortingLayerIndex(), r->sortingOrder, r->BatchKey(), r->renderSeq_, r});
    }
    // The camera's colour shows only where nothing opaque covers the whole view.
    if (!covered) ctx.painter->FillRect({0, 0, ctx.targetSize.x, ctx.targetSize.y}, bg);
    // The sequence number is unique, so ties are settled the same way each frame although
    // std::sort is not stable.
    std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
        if (a.layer != b.layer) return a.layer < b.layer;
        if (a.order != b.order) return a.order < b.order;
        if (a.batch != b.batch) return a.batch < b.batch;
        return a.seq < b.seq;
    });
    order_.reserve(items.size());
    for (auto& it : items) {
        order_.push_back(it.r);
        it.r->Draw(ctx);
    }
}

}  // namespace sw
