#include "harness/PairReporter.h"

#include <cstdio>
#include <iostream>
#include <numeric>

namespace bench {

namespace {

constexpr const char* kOurs = "ours";

std::string formatted(const char* format, double value) {
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

std::string seconds(double s) { return formatted("%.4g", s); }

// Splits "<name>/<role>" into the comparison name and the role; arguments and thread counts
// stay part of the name, how the run was measured (repetitions, minimum time) does not.
// A run without a role is a figure on its own.
void splitName(const benchmark::BenchmarkReporter::Run& run, std::string& name, std::string& role) {
    benchmark::BenchmarkName n = run.run_name;
    n.min_time.clear();
    n.min_warmup_time.clear();
    n.iterations.clear();
    n.repetitions.clear();
    // Timing on the wall clock is how a run is measured, not part of what is compared.
    n.time_type.clear();
    const auto slash = n.function_name.rfind('/');
    if (slash == std::string::npos) {
        role.clear();
    } else {
        role = n.function_name.substr(slash + 1);
        n.function_name.resize(slash);
    }
    name = n.str();
}

// Counters are named by their unit; the two Google Benchmark sets itself get readable ones.
std::string counterLine(const std::string& counter, double value) {
    if (counter == "bytes_per_second")
        return formatted("%.4g", value / 1e6) + " MB/s";
    if (counter == "items_per_second")
        return formatted("%.4g", value) + " items/s";
    return formatted("%.4g", value) + " " + counter;
}

// ", ours 58.2 dB": the counters of one side of a compared pair, after the times.
std::string roleCounters(const std::string& role, const std::map<std::string, double>& counters) {
    std::string text;
    for (const auto& [counter, value] : counters)
        text += ", " + role + " " + counterLine(counter, value);
    return text;
}

} // namespace

double PairReporter::Measure::seconds() const {
    if (medianSeconds)
        return *medianSeconds;
    if (iterationSeconds.empty())
        return 0;
    return std::accumulate(iterationSeconds.begin(), iterationSeconds.end(), 0.0) / iterationSeconds.size();
}

PairReporter::Measure& PairReporter::Group::measure(const std::string& role) {
    for (Measure& m : measures)
        if (m.role == role)
            return m;
    measures.push_back(Measure{role, {}, {}, {}, {}, {}});
    return measures.back();
}

PairReporter::Group& PairReporter::group(const std::string& name) {
    for (Group& g : fGroups)
        if (g.name == name)
            return g;
    fGroups.push_back(Group{name, {}});
    return fGroups.back();
}

bool PairReporter::ReportContext(const Context& context) {
    PrintBasicContext(&GetErrorStream(), context);
    return true;
}

void PairReporter::ReportRuns(const std::vector<Run>& runs) {
    for (const Run& run : runs) {
        std::string name, role;
        splitName(run, name, role);
        Measure& m = group(name).measure(role);
        if (run.error_occurred) {
            m.error = run.error_message.empty() ? "failed" : run.error_message;
            fFailed = true;
            continue;
        }
        const double s = run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
        if (run.run_type == Run::RT_Aggregate) {
            if (run.aggregate_name == "median") {
                m.medianSeconds = s;
                for (const auto& [counter, value] : run.counters)
                    m.medianCounters[counter] = value;
            }
            continue;
        }
        m.iterationSeconds.push_back(s);
        for (const auto& [counter, value] : run.counters)
            m.counters[counter] = value;
    }
}

void PairReporter::printGroup(const Group& g, std::ostream& out) {
    for (const Measure& m : g.measures)
        if (!m.error.empty())
            out << g.name << ": " << (m.role.empty() ? "" : m.role + " ") << "failed: " << m.error << "\n";

    const Measure* ours = nullptr;
    for (const Measure& m : g.measures)
        if (m.role == kOurs && m.error.empty())
            ours = &m;

    bool compared = false;
    if (ours) {
        for (const Measure& peer : g.measures) {
            if (&peer == ours || !peer.error.empty())
                continue;
            const double ratio = peer.seconds() > 0 ? ours->seconds() / peer.seconds() : 0;
            out << g.name << ": ours " << seconds(ours->seconds()) << " s, " << peer.role << " "
                << seconds(peer.seconds()) << " s, ratio " << formatted("%.2f", ratio)
                << roleCounters(ours->role, ours->counters) << roleCounters(peer.role, peer.counters) << "\n";
            compared = true;
        }
    }
    if (compared)
        return;

    for (const Measure& m : g.measures) {
        if (!m.error.empty())
            continue;
        // The role only matters when its partner is missing from the line.
        const std::string label = g.name + ": " + (m.role.empty() || g.measures.size() == 1 ? "" : m.role + " ");
        // Repeated, the figures are the repetitions' medians, as the times are.
        const auto& counters = m.medianCounters.empty() ? m.counters : m.medianCounters;
        if (counters.empty()) {
            out << label << seconds(m.seconds()) << " s\n";
            continue;
        }
        // Shares ("<what> %") go on one line: "figure opaque 99.2 %, backdrop clear 99.6 %".
        std::string shares;
        for (const auto& [counter, value] : counters) {
            if (counter.ends_with(" %"))
                shares += (shares.empty() ? "" : ", ") + counter.substr(0, counter.size() - 2) + " " +
                          formatted("%.4g", value) + " %";
            else
                out << label << counterLine(counter, value) << "\n";
        }
        if (!shares.empty())
            out << label << shares << "\n";
    }
}

void PairReporter::Finalize() {
    std::ostream& out = GetOutputStream();
    for (const Group& g : fGroups)
        printGroup(g, out);
    out.flush();
}

} // namespace bench
