#pragma once

#include "lists/ListLine.h"

#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace qorvel::bench {

// Rows as people collect them: pages under Japanese and ASCII folders, some names with blanks,
// titles with commas, quotes and full-width characters, a few without a title; in random order.
inline std::vector<ListRow> makeRows(int count) {
    const std::vector<std::string> folders = {
        "/home/hanako/ドキュメント/旅行記/2019年京都", "/home/hanako/web/projects/site",
        "/srv/www/htdocs/archive/news", "/home/hanako/保存したページ/料理 レシピ",
        "/mnt/data/Backup/My Web Sites/blog"};
    const std::vector<std::string> names = {"清水寺と祇園",  "index",         "page",
                                            "おすすめ の店", "Release Notes", "写真集"};
    const std::vector<std::string> titles = {
        "京都の旅 第%d回 - 清水寺と祇園",  "Project Notes #%d: Setup, Build and Test",
        "「今日の料理」レシピ%d 肉じゃが", "News archive %d",
        "\"Quoted\" headline %d",          ""};
    std::mt19937 random(20261211);
    std::vector<ListRow> rows;
    rows.reserve(count);
    for (int i = 0; i < count; ++i) {
        const std::string& folder = folders[random() % folders.size()];
        const std::string name = names[random() % names.size()] +
                                 std::to_string(random() % 100000) +
                                 (i % 3 == 0 ? ".html" : ".htm");
        char title[200];
        std::snprintf(title, sizeof title, titles[random() % titles.size()].c_str(),
                      static_cast<int>(random() % 1000));
        rows.push_back({folder + "/" + name, name, title});
    }
    return rows;
}

} // namespace qorvel::bench
