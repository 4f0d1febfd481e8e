#pragma once
// Prints one line per comparison, pairing each <name>/ours run with every <name>/<peer>
// run of the same name:
//   <name>: ours <seconds> s, <peer> <seconds> s, ratio <ours/peer>
// and one line per figure without a peer:
//   <name>: <figure> <unit>
// and its shares, counters named "<what> %", together on one line:
//   <name>: <what> <share> %, <what> <share> %
// Lines come out at the end, in the order the benchmarks ran.

#include <benchmark/benchmark.h>

#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace bench {

class PairReporter : public benchmark::BenchmarkReporter {
public:
    bool ReportContext(const Context& context) override;
    void ReportRuns(const std::vector<Run>& runs) override;
    void Finalize() override;

    // Whether any run reported an error (a peer missing, outputs that disagree).
    bool failed() const { return fFailed; }

private:
    struct Measure {
        std::string role;
        std::vector<double> iterationSeconds;
        std::optional<double> medianSeconds;
        std::map<std::string, double> counters;       // the last run's
        std::map<std::string, double> medianCounters; // over the repetitions, when repeated
        std::string error;

        double seconds() const;
    };
    struct Group {
        std::string name;
        std::vector<Measure> measures;

        Measure& measure(const std::string& role);
    };

    Group& group(const std::string& name);
    static void printGroup(const Group& g, std::ostream& out);

    std::vector<Group> fGroups;
    bool fFailed = false;
};

} // namespace bench
