// Seed corpora of the fuzz harnesses: each harness registers a generator under its name.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

using seed_list = std::vector<std::string>;

std::map<std::string, std::function<seed_list()>>& seed_generators();

struct seed_registration {
    seed_registration(const std::string& harness, std::function<seed_list()> generator) {
        seed_generators()[harness] = std::move(generator);
    }
};

// Each valid input and the same input one byte short: the boundary most parsers get wrong.
inline seed_list with_truncations(const seed_list& valid) {
    seed_list seeds;
    for (const std::string& input : valid) {
        seeds.push_back(input);
        if (!input.empty()) seeds.push_back(input.substr(0, input.size() - 1));
    }
    return seeds;
}
