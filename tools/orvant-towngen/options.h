#pragma once

#include <string>
#include <vector>

namespace towngen {

enum class TownSize { Small, Default, Large };
enum class TownEdition { XIV, XXI };

struct Options {
    std::string root = "demo";
    std::string workdir = "bin";
    std::vector<TownEdition> editions{TownEdition::XIV, TownEdition::XXI};
    TownSize size = TownSize::Default;
    unsigned seed = 1;
};

// Parses the command line (argv[0] excluded); on a bad argument returns false with a message.
bool parseOptions(const std::vector<std::string>& args, Options& options, std::string& error);
std::string usageText();

}  // namespace towngen
