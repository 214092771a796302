#pragma once

#include <utility>

#include <QString>

#include "model/JSONValue.h"

namespace vantora {

// The questions the program puts to the keyword classifier. Their texts are the program's
// judging rules and are sent word for word; backticks mark paths into the state object.

// Whether a searcher typing the search wants what the app does.
JSONValue intentQuestion();
// How much the search looks like something people type, on the realism levels.
JSONValue realismQuestion();
// Which kind of query the search is, one of the keyword kinds.
JSONValue kindQuestion();
// Whether the apps shown for the search are the same kind of app.
JSONValue serpFitQuestion();

// The four realism levels, lowest first; a level's index is its score. Built once.
const JSONValue::Array& realismLevels();
// The five kinds of query by option key. Built once.
const JSONValue::Object& keywordKinds();

// The questions about one search: intent, realism and kind, and store fit when the state has
// top results.
JSONValue::Object keywordQuestions(bool withTopResults);
// True when the state's "keyword" object holds a non-empty "top_results" array.
bool hasTopResults(const JSONValue& state);

// The single question whether another app is the same kind of app as the user's.
JSONValue::Object sameKindQuestion();

// The id ("built_for_" + index) and question whether top result number `index` (from 0) is
// built for what the searcher wants.
std::pair<QString, JSONValue> builtForQuestion(int index);
// The built-for questions of the first `count` top results.
JSONValue::Object builtForQuestions(int count);

} // namespace vantora
