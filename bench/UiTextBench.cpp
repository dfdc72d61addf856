// Re-laying out a rich-text label whose text changed (a counting-up price, the information
// board, the struck-through reward) against measuring the same characters as plain text with
// TTF_SizeUTF8 at the same font size, timed alternately in the same loop.
#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <chrono>

#include "platform/Engine.h"
#include "platform/Screen.h"
#include "platform/ui/Ui.h"

using namespace sw;

namespace {

double Seconds(std::chrono::steady_clock::duration d) { return std::chrono::duration<double>(d).count(); }

// Owns the world for the length of one benchmark: it is reset before the canvas and label are made
// and again on destruction, so text must not be used after the Label is gone.
struct Label {
    Text* text = nullptr;
    Label(Vector2 size, float fontSize) {
        World::Reset();
        Screen::width = 1080;
        Screen::height = 1920;
        auto* canvasGo = GameObject::Create("Canvas");
        EnsureRectTransform(canvasGo);
        canvasGo->AddComponent<Canvas>();
        auto* go = GameObject::Create("Label", canvasGo->transform());
        EnsureRectTransform(go)->SetSizeDelta(size);
        text = go->AddComponent<Text>();
        text->fontSize = fontSize;
    }
    ~Label() { World::Reset(); }
};

// markup(i) is the label's text at step i, plain(i) the same characters without markup (one
// string per line, as TTF_SizeUTF8 measures a single line).
template <class Markup, class Plain>
void Compare(benchmark::State& state, Vector2 size, float fontSize, Markup markup, Plain plain) {
    Label label(size, fontSize);
    // Fetched once, before the loop, so finding or opening the font is not charged to the plain
    // side.
    ui::FontFace& face = ui::FontLibrary::Get().Face(ui::FontStyle::Regular, int(fontSize));
    double ours = 0, base = 0;
    int i = 0;
    for (auto _ : state) {
        // Counts from 1 and changes the text at each step, so a layout kept from the step before
        // cannot be reused.
        ++i;
        // Both sets of strings are built before the first clock reading, so formatting counts for
        // neither side. The benchmark's own time column does include it, along with both
        // measurements; the counters below hold the separated figures.
        std::string m = markup(i);
        std::vector<std::string> p = plain(i);
        auto t0 = std::chrono::steady_clock::now();
        // Moved rather than copied, so the timed part is mainly the layout that the changed text
        // forces when Layout() is called.
        label.text->text = std::move(m);
        benchmark::DoNotOptimize(label.text->Layout().contentWidth);
        auto t1 = std::chrono::steady_clock::now();
        // The sum of the line widths has no meaning as a size; it gives every measurement a use,
        // so none can be optimized away.
        int w = 0;
        for (auto& line : p) w += face.MeasurePlainUtf8(line.c_str());
        benchmark::DoNotOptimize(w);
        auto t2 = std::chrono::steady_clock::now();
        ours += Seconds(t1 - t0);
        base += Seconds(t2 - t1);
    }
    const double n = double(state.iterations());
    state.counters["ours_us"] = ours / n * 1e6;
    state.counters["ttf_us"] = base / n * 1e6;
    // Above 1 the rich layout is the slower: 30 us against 10 us gives 3.
    state.counters["ratio"] = base > 0 ? ours / base : 0;
    state.counters["layouts"] = label.text->LayoutCount();
}

void BM_RichRelayout_CoinCounter(benchmark::State& state) {
    // Step 1 lays out 10001 followed by a sprite and measures only 10001, as the sprite has no
    // characters to measure.
    Compare(state, {400, 80}, 44, [](int i) { return fmt::format("{0}<sprite=0>", 10000 + i); },
            [](int i) { return std::vector<std::string>{fmt::format("{0}", 10000 + i)}; });
}

void BM_RichRelayout_UpgradeLine(benchmark::State& state) {
    Compare(state, {900, 160}, 44,
            [](int i) {
                // Cycles through 1 to 9, so neighbouring steps always differ. Step 1 gives l = 2:
                // Lv.2 to Lv.3 on the first line, 6% to 9% on the second.
                int l = i % 9 + 1;
                return fmt::format("Lv.{0} <sprite=0 color=#00ff00><color=#00ff00> Lv.{1}</color>\n", l, l + 1) +
                       fmt::format("{0}{1} <sprite=0 color=#00ff00><color=#00ff00> {2}{3}</color>", l * 3, "%", l * 3 + 3, "%");
            },
            [](int i) {
                int l = i % 9 + 1;
                return std::vector<std::string>{fmt::format("Lv.{0}  Lv.{1}", l, l + 1), fmt::format("{0}%  {1}%", l * 3, l * 3 + 3)};
            });
}

void BM_RichRelayout_StruckReward(benchmark::State& state) {
    Compare(state, {700, 200}, 48,
            [](int i) {
                // At step 1 a struck 101 at 70% size stands above 303. The plain side measures
                // both at the full font size.
                return fmt::format("<color=red><size=70%><s> {0}  ", 100 + i) +
                       fmt::format("</s></size></color><sprite=0>\n{0}<sprite=0>", 300 + 3 * i);
            },
            [](int i) { return std::vector<std::string>{fmt::format(" {0}  ", 100 + i), fmt::format("{0}", 300 + 3 * i)}; });
}

void BM_RichRelayout_InfoBoard(benchmark::State& state) {
    Compare(state, {960, 400}, 36,
            [](int i) {
                // Only the first row changes from step to step, yet the whole text is assigned
                // again. The plain strings put one space where this has tabs.
                return fmt::format("Energy Shield\t\tLv.{0}\t\t{1}\n", i % 10 + 1, 300 + i) +
                       fmt::format("Base Damage\t\tLv.{0}\t\t{1}\n", 2, 10) + fmt::format("Attack Speed\t\tLv.{0}\t\t{1}\n", 3, 4.5) +
                       fmt::format("Crit. Rate\t\t\tLv.{0}\t\t{1}\n", 1, 0) + fmt::format("Crit. Damage\t\tLv.{0}\t\t{1}", 4, 130);
            },
            [](int i) {
                return std::vector<std::string>{fmt::format("Energy Shield Lv.{0} {1}", i % 10 + 1, 300 + i), "Base Damage Lv.2 10",
                                                "Attack Speed Lv.3 4.5", "Crit. Rate Lv.1 0", "Crit. Damage Lv.4 130"};
            });
}

// The cached path: the label is asked for its layout every frame but nothing changed.
void BM_RichLayout_Unchanged(benchmark::State& state) {
    Label label({900, 160}, 44);
    label.text->text = "Lv.3 <sprite=0 color=#00ff00><color=#00ff00> Lv.4</color>\n9% <sprite=0 color=#00ff00><color=#00ff00> 12%</color>";
    // Fills the cache before the loop, so the timed calls find the text unchanged.
    label.text->Layout();
    for (auto _ : state) benchmark::DoNotOptimize(label.text->Layout().contentWidth);
    // Shows whether the cache held: a count growing with the iterations would mean the label was
    // laid out again.
    state.counters["layouts"] = label.text->LayoutCount();
}

}  // namespace

BENCHMARK(BM_RichRelayout_CoinCounter);
BENCHMARK(BM_RichRelayout_UpgradeLine);
BENCHMARK(BM_RichRelayout_StruckReward);
BENCHMARK(BM_RichRelayout_InfoBoard);
BENCHMARK(BM_RichLayout_Unchanged);
