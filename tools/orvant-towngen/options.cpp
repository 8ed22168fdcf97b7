/*
 * Reads the command line into Options as name and value pairs. parseOptions splits the arguments,
 * applyOption picks the field, and a false from the parse helpers becomes the error message.
 * Values are stored as they are read, so a repeated option overrides the earlier one, a failure
 * leaves earlier ones applied, and options not given keep their defaults.
 */
#include "options.h"

#include <cstdlib>

namespace towngen {
namespace {

bool parseEdition(const std::string& value, Options& options) {
    if (value == "xiv")
        options.editions = {TownEdition::XIV};
    else if (value == "xxi")
        options.editions = {TownEdition::XXI};
    else if (value == "both")
        options.editions = {TownEdition::XIV, TownEdition::XXI};
    else
        return false;
    return true;
}

bool parseSize(const std::string& value, Options& options) {
    if (value == "small")
        options.size = TownSize::Small;
    else if (value == "default")
        options.size = TownSize::Default;
    else if (value == "large")
        options.size = TownSize::Large;
    else
        return false;
    return true;
}

bool parseSeed(const std::string& value, Options& options) {
    char* end = nullptr;
    unsigned long seed = std::strtoul(value.c_str(), &end, 10);
    // strtoul turns an empty string into 0 and accepts a minus sign by wrapping the value round,
    // so both are refused here; *end catches trailing text, as in 12a.
    if (value.empty() || *end != '\0' || value[0] == '-') return false;
    options.seed = static_cast<unsigned>(seed);
    return true;
}

bool applyOption(const std::string& name, const std::string& value, Options& options) {
    if (name == "--out") {
        options.root = value;
        return !value.empty();
    }
    if (name == "--workdir") {
        options.workdir = value;
        // The field is already assigned when the check fails, so the caller must stop on false.
        return !value.empty() && value.find('/') == std::string::npos;
    }
    if (name == "--edition") return parseEdition(value, options);
    if (name == "--size") return parseSize(value, options);
    if (name == "--seed") return parseSeed(value, options);
    return false;
}

}  // namespace

bool parseOptions(const std::vector<std::string>& args, Options& options, std::string& error) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string name = args[i];
        std::string value;
        // Cuts at the first '=', so --out=a=b gives the value a=b. Without one, the next argument
        // is consumed as the value, even if it starts with dashes.
        std::size_t eq = name.find('=');
        if (eq != std::string::npos) {
            value = name.substr(eq + 1);
            name = name.substr(0, eq);
        } else if (i + 1 < args.size()) {
            value = args[++i];
        } else {
            error = "missing value for " + name;
            return false;
        }
        if (!applyOption(name, value, options)) {
            error = "bad option: " + name + " " + value;
            return false;
        }
    }
    return true;
}

std::string usageText() {
    return "usage: orvant-towngen [--out DIR] [--edition xiv|xxi|both] "
           "[--size small|default|large] [--seed N] [--workdir NAME]\n"
           "Writes DIR/NAME/splash_valdora_*.jpg, DIR/texturas/ and DIR/secxiv, "
           "DIR/secxxilite.\n";
}

}  // namespace towngen
