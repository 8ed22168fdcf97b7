/*
 * Condenses the per-frame records, start-up figures and paced intervals into a text report,
 * followed by one JSON line with the main figures for scripts. Small helpers reduce each list to a
 * summary, and printReport computes these summaries first so that both outputs show the same
 * numbers. Empty lists give zeros instead of a division by zero, so the JSON line keeps its full
 * set of keys even when a part of the run was left out.
 */
#include "report.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace orvantbench {
namespace {

// Summary of one measured quantity over the tour; it stays all zero when there are no frames.
struct Spread {
    double median = 0.0;
    double p95 = 0.0;
    double max = 0.0;
    double mean = 0.0;
};

// The accessor picks one field out of each record, so the same sorting and averaging serve times,
// counts and triangles alike.
Spread spreadOf(const std::vector<FrameRecord>& frames,
                const std::function<double(const FrameRecord&)>& value) {
    Spread spread;
    if (frames.empty()) return spread;
    std::vector<double> values;
    values.reserve(frames.size());
    for (const FrameRecord& frame : frames) values.push_back(value(frame));
    std::sort(values.begin(), values.end());
    auto at = [&](double q) {
        // Takes a measured value by rank, without interpolation. With 24 frames, 0.5 gives index
        // 12 (the upper of the two middle values) and 0.95 gives 22.8, cut to index 22, the second
        // largest. The min keeps the index in range should q reach 1.
        return values[std::min(values.size() - 1, static_cast<std::size_t>(q * values.size()))];
    };
    spread.median = at(0.5);
    spread.p95 = at(0.95);
    spread.max = values.back();
    for (double v : values) spread.mean += v;
    spread.mean /= static_cast<double>(values.size());
    return spread;
}

// Binary megabytes: 1,572,864 bytes give 1.5.
double mib(std::uint64_t bytes) {
    return static_cast<double>(bytes) / (1024.0 * 1024.0);
}

// Summary of the time between paced frames; all zero when no paced frames were asked for.
struct PacingSummary {
    double min = 0.0;
    double median = 0.0;
    double max = 0.0;
    std::size_t outside = 0;  // intervals outside 15-17 ms
};

PacingSummary summarise(const PacingFigures& pacing) {
    PacingSummary summary;
    // A copy is sorted, because the caller's intervals are const and stay in the order they were
    // measured.
    std::vector<double> values = pacing.intervalsMs;
    if (values.empty()) return summary;
    std::sort(values.begin(), values.end());
    summary.min = values.front();
    // For an even count this is the upper middle value: of 4 sorted intervals, the third.
    summary.median = values[values.size() / 2];
    summary.max = values.back();
    // Both limits count as inside: 15.0 and 17.0 are accepted, 14.99 and 17.01 are counted.
    for (double v : values) summary.outside += (v < 15.0 || v > 17.0) ? 1 : 0;
    return summary;
}

void printPacing(const PacingFigures& pacing, const PacingSummary& p) {
    // Without paced frames the text report has no such line, while the JSON line still carries
    // zeros.
    if (pacing.intervalsMs.empty()) return;
    std::printf(
        "paced (15 ms)     %zu frames: interval min %.2f  median %.2f  max %.2f ms; "
        "%zu outside 15-17 ms\n",
        pacing.intervalsMs.size(), p.min, p.median, p.max, p.outside);
}

// Shares here are fractions from 0 to 1; they become percentages only when the text report prints
// them.
struct ImageCheckSummary {
    double maxShare = 0.0;
    double meanShare = 0.0;
    // Index into the tour's frames, counted from 0. It is also 0 when no frame differs, so it
    // means something only together with maxShare.
    std::size_t worstFrame = 0;
    std::size_t framesOver = 0;  // frames with more than 0.1 % of their pixels differing
};

ImageCheckSummary summariseImageCheck(const std::vector<FrameRecord>& frames) {
    ImageCheckSummary summary;
    for (std::size_t i = 0; i < frames.size(); ++i) {
        const double share = frames[i].differingShare;
        // The strict comparison keeps the earliest frame when several share the same maximum.
        if (share > summary.maxShare) {
            summary.maxShare = share;
            summary.worstFrame = i;
        }
        summary.meanShare += share;
        // At 1024x768 there are 786,432 pixels, so 787 differing pixels put a frame over the limit
        // and 786 do not.
        if (share > 0.001) ++summary.framesOver;
    }
    if (!frames.empty()) summary.meanShare /= static_cast<double>(frames.size());
    return summary;
}

}  // namespace

// Prints to standard output only and changes none of the figures it is given. A new figure usually
// needs a place in both the text and the JSON format, with its argument at the matching position.
void printReport(const RunInfo& run, const StartupFigures& s, const TourFigures& tour,
                 const PacingFigures& pacing) {
    const auto& f = tour.frames;
    Spread wall = spreadOf(f, [](const FrameRecord& r) { return r.wallMs; });
    Spread cpu = spreadOf(f, [](const FrameRecord& r) { return r.cpuMs; });
    Spread processCpu = spreadOf(f, [](const FrameRecord& r) { return r.processCpuMs; });
    Spread tested = spreadOf(f, [](const FrameRecord& r) { return double(r.objectsTested); });
    Spread nodes = spreadOf(f, [](const FrameRecord& r) { return double(r.nodesTested); });
    Spread submitted = spreadOf(f, [](const FrameRecord& r) { return double(r.objectsSubmitted); });
    Spread triangles = spreadOf(f, [](const FrameRecord& r) { return double(r.triangles); });
    Spread draws = spreadOf(f, [](const FrameRecord& r) { return double(r.drawCalls); });
    Spread allocations = spreadOf(f, [](const FrameRecord& r) { return double(r.allocations); });
    Spread materials = spreadOf(f, [](const FrameRecord& r) { return double(r.materialsApplied); });
    Spread binds = spreadOf(f, [](const FrameRecord& r) { return double(r.textureBinds); });
    Spread queries = spreadOf(f, [](const FrameRecord& r) { return double(r.occlusionQueries); });
    Spread visible = spreadOf(f, [](const FrameRecord& r) { return double(r.visibleTriangles); });
    // Ratio of the two means, not the mean of each frame's ratio, so heavy frames weigh more.
    // Frames with 100 of 50 and 900 of 150 triangles give 500 / 100 = 5, where averaging the
    // ratios would give 4. Zero stands for no visible triangles.
    const double submittedPerVisible = visible.mean > 0.0 ? triangles.mean / visible.mean : 0.0;
    const std::uint64_t readBytes = s.dataBytes + s.textureBytes;
    // The peak is held in KiB, so one division gives MiB.
    const double peakMib = run.peakResidentKb / 1024.0;

    std::printf("orvant-bench  %s  (%s, %dx%d, shadows %s, culling %s, detail levels %s)\n",
                run.dataFolder.c_str(), run.edition.c_str(), run.width, run.height,
                run.shadows ? "on" : "off", run.culling ? "on" : "off",
                run.detail.on ? "on" : "off");
    std::printf("start-up          %9.1f ms total (%.1f ms CPU, %ld page faults)\n", s.totalMs,
                s.totalCpuMs, s.pageFaults);
    std::printf(
        "  read + parse    %9.1f ms  (%zu files, %.1f MiB; %ld page faults with textures)\n",
        s.readParseMs, s.files, mib(s.dataBytes), s.loadFaults);
    for (const auto& file : s.fileMs) {
        // Shows the file name without its folder. When there is no slash, rfind returns npos, and
        // adding 1 wraps to 0, which keeps the whole string.
        std::printf("    %-28s %9.1f ms\n", file.first.substr(file.first.rfind('/') + 1).c_str(),
                    file.second);
    }
    std::printf("  textures        %9.1f ms  (%zu textures, %.1f MiB read, %.1f MiB decoded)\n",
                s.textureMs, s.textures, mib(s.textureBytes), mib(s.decodedTextureBytes));
    std::printf("  physics build   %9.1f ms  (%.1f ms CPU, %ld page faults)\n", s.physicsMs,
                s.physicsCpuMs, s.physicsFaults);
    std::printf("    tree caches   %s: %d trees read, %d built, %d files written\n",
                s.cacheMode.c_str(), s.treesRead, s.treesBuilt, s.cacheFilesWritten);
    std::printf("    piece caches  %d files read, %d written; all caches %.1f MiB\n",
                s.pieceFilesRead, s.pieceFilesWritten, mib(s.cacheBytes));
    std::printf("  compile/upload  %9.1f ms  (%ld page faults)\n", s.compileMs, s.compileFaults);
    std::printf("  other set-up    %9.1f ms\n", s.otherMs);
    std::printf("  raw read floor  %9.1f ms  (%.1f MiB, %s)\n", s.rawReadMs, mib(readBytes),
                s.cold ? "from disk" : "page cache");
    // A raw read too short to register would make the quotient meaningless, so the line is left
    // out at zero. Example: 900 ms in total, 300 ms of it textures, against a 20 ms raw read
    // prints 30.0x.
    if (s.rawReadMs > 0.0) {
        std::printf("  total without textures / raw read  %.1fx\n",
                    (s.totalMs - s.textureMs) / s.rawReadMs);
    }
    // This preparation is timed apart from start-up, so its milliseconds are not part of the total
    // printed above.
    if (run.detail.on) {
        std::printf(
            "detail levels     %9.1f ms  (%.1f ms CPU, all at once after start-up; resident %.0f "
            "MiB after)\n",
            run.detail.wallMs, run.detail.cpuMs, run.detail.residentAfterMib);
    }
    std::printf("frames            %zu  (%d viewpoints, under water: %s, stereo leg)\n", f.size(),
                tour.viewpoints, tour.underWater ? "yes" : "no");
    std::printf("  frame wall ms   median %.2f  p95 %.2f  max %.2f\n", wall.median, wall.p95,
                wall.max);
    std::printf("  frame CPU ms    median %.2f  p95 %.2f  max %.2f  (main thread)\n", cpu.median,
                cpu.p95, cpu.max);
    // CPU time summed over all threads can exceed the frame's wall time when several of them run
    // at once.
    std::printf("  frame CPU ms    median %.2f  p95 %.2f  max %.2f  (all threads)\n",
                processCpu.median, processCpu.p95, processCpu.max);
    std::printf("  per frame       objects tested %.0f, nodes tested %.0f, submitted %.0f\n",
                tested.mean, nodes.mean, submitted.mean);
    std::printf("                  triangles %.0f (max %.0f), draw calls %.0f (max %.0f)\n",
                triangles.mean, triangles.max, draws.mean, draws.max);
    std::printf("                  visible triangles %.0f (max %.0f); submitted / visible %.2fx\n",
                visible.mean, visible.max, submittedPerVisible);
    std::printf("                  materials applied %.1f, texture binds %.1f\n", materials.mean,
                binds.mean);
    std::printf("                  occlusion queries %.0f (max %.0f)\n", queries.mean, queries.max);
    std::printf("                  allocations (operator new) median %.0f, max %.0f\n",
                allocations.median, allocations.max);
    // The casts match %llu, since std::uint64_t may be unsigned long on 64-bit Linux. The last
    // argument avoids dividing by zero when no triangle meets the view.
    std::printf("  culling ideal   %llu triangles meet the view; %llu submitted (%.2fx)\n",
                static_cast<unsigned long long>(tour.idealTriangles),
                static_cast<unsigned long long>(tour.idealFrameTriangles),
                tour.idealTriangles ? double(tour.idealFrameTriangles) / tour.idealTriangles : 0.0);
    // Summarised outside the condition, because the JSON line prints these fields whether or not
    // images were checked; its "checked" key tells the two cases apart.
    const ImageCheckSummary check = summariseImageCheck(f);
    if (tour.imagesChecked) {
        std::printf(
            "  image check     differing pixels: max %.4f %% (frame %zu), mean %.4f %%; "
            "%zu frames over 0.1 %%\n",
            check.maxShare * 100.0, check.worstFrame, check.meanShare * 100.0, check.framesOver);
    }
    std::printf(
        "memory            peak RSS %.1f MiB; data read %.1f MiB + decoded textures "
        "%.1f MiB\n",
        peakMib, mib(readBytes), mib(s.decodedTextureBytes));
    // The peaks are high-water marks for the whole process and cannot fall from one phase to the
    // next. A peak that stays level means the phase did not go beyond an earlier maximum.
    std::printf(
        "  resident MiB    after load %.0f (peak %.0f), physics %.0f (peak %.0f), "
        "compile %.0f (peak %.0f)\n",
        s.loadRssMib, s.loadPeakMib, s.physicsRssMib, s.physicsPeakMib, s.compileRssMib,
        s.compilePeakMib);
    const PacingSummary paced = summarise(pacing);
    printPacing(pacing, paced);

    // Everything goes out as a single line beginning with "JSON ", so a script can pick it out of
    // the text. Arguments are matched to the keys by position alone, so a key and its value must
    // be added or moved together. The per-frame values are means, except allocations, which is a
    // median, and visible_triangles_max.
    std::printf(
        "JSON "
        "{\"data\":\"%s\",\"edition\":\"%s\",\"startup_page_faults\":%ld,\"startup_ms\":{\"total\":"
        "%.1f,\"cpu\":%.1f,"
        "\"read_parse\":%.1f,\"textures\":%.1f,\"physics\":%.1f,\"physics_cpu\":%.1f,\"compile\":%."
        "1f,"
        "\"other\":%.1f},"
        "\"bytes_read\":%llu,\"texture_bytes\":%llu,\"decoded_texture_bytes\":%llu,"
        "\"raw_read_ms\":%.1f,\"detail_levels\":{\"on\":%s,\"ms\":%.1f,\"cpu_ms\":%.1f},"
        "\"cold\":%s,\"caches\":{\"mode\":\"%s\",\"trees_read\":%d,"
        "\"trees_built\":%d,\"files_written\":%d,\"piece_files_read\":%d,"
        "\"piece_files_written\":%d,\"bytes\":%llu},\"frames\":%zu,\"frame_ms\":{"
        "\"median\":%.3f,\"p95\":%."
        "3f,"
        "\"max\":%.3f},\"frame_cpu_ms\":{\"median\":%.3f,\"p95\":%.3f,\"max\":%.3f},"
        "\"frame_process_cpu_ms\":{\"median\":%.3f,\"p95\":%.3f,\"max\":%.3f},"
        "\"per_frame\":{\"objects_tested\":%.1f,\"nodes_tested\":%.1f,\"objects_submitted\":%.1f,"
        "\"triangles\":%.1f,\"draw_calls\":%.1f,\"materials_applied\":%.1f,\"texture_binds\":%.1f,"
        "\"occlusion_queries\":%.1f,"
        "\"allocations\":%.1f,\"visible_triangles\":%.1f,\"visible_triangles_max\":%.1f,"
        "\"submitted_per_visible\":%.3f},\"ideal\":{\"frame_"
        "triangles\":%llu,"
        "\"triangles_meeting_view\":%llu},\"image_check\":{\"checked\":%s,\"max_differing_share\":%"
        ".6f,"
        "\"frames_over_0_1_percent\":%zu},\"peak_rss_kb\":%ld,\"paced\":{\"frames\":%zu,\"min_ms\":"
        "%.3f,"
        "\"median_ms\":%.3f,\"max_ms\":%.3f,\"outside_15_17\":%zu}}\n",
        run.dataFolder.c_str(), run.edition.c_str(), s.pageFaults, s.totalMs, s.totalCpuMs,
        s.readParseMs, s.textureMs, s.physicsMs, s.physicsCpuMs, s.compileMs, s.otherMs,
        static_cast<unsigned long long>(s.dataBytes),
        static_cast<unsigned long long>(s.textureBytes),
        static_cast<unsigned long long>(s.decodedTextureBytes), s.rawReadMs,
        run.detail.on ? "true" : "false", run.detail.wallMs, run.detail.cpuMs,
        s.cold ? "true" : "false", s.cacheMode.c_str(), s.treesRead, s.treesBuilt,
        s.cacheFilesWritten, s.pieceFilesRead, s.pieceFilesWritten,
        static_cast<unsigned long long>(s.cacheBytes), f.size(), wall.median, wall.p95, wall.max,
        cpu.median, cpu.p95, cpu.max, processCpu.median, processCpu.p95, processCpu.max,
        tested.mean, nodes.mean, submitted.mean, triangles.mean, draws.mean, materials.mean,
        binds.mean, queries.mean, allocations.median, visible.mean, visible.max,
        submittedPerVisible, static_cast<unsigned long long>(tour.idealFrameTriangles),
        static_cast<unsigned long long>(tour.idealTriangles), tour.imagesChecked ? "true" : "false",
        check.maxShare, check.framesOver, run.peakResidentKb, pacing.intervalsMs.size(), paced.min,
        paced.median, paced.max, paced.outside);
}

}  // namespace orvantbench
