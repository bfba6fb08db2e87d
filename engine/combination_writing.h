#pragma once
// What the two ways of combining keyword lists (both orders of the fixed lists, and chosen
// patterns) share: the shapes their estimates are made from, the order the forms are
// written in, progress, and the last steps every line goes through before the writer.

#include <algorithm>
#include <cstdint>
#include <functional>
#include <new>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "keyword_drop.h"
#include "keyword_list.h"
#include "keyword_words.h"
#include "line_list_tools.h"
#include "line_style.h"
#include "match_forms.h"
#include "unique_line_writer.h"

// Keywords (or lines) and their bytes together, line breaks not counted.
struct ListShape {
    std::uint64_t count = 0;
    std::uint64_t bytes = 0;
};

// All three forms at once are written keyword by keyword, otherwise form by form.
std::vector<WrapMode> ModesOf(MatchForms forms);

constexpr unsigned LinesPerKeyword(WrapMode mode) noexcept { return mode == WRAP_ALL ? 3 : 1; }

// The most bytes lines of this shape take in the selected forms, line breaks included.
std::uint64_t BytesBound(MatchForms forms, ListShape lines) noexcept;

// Room for what the allocator rounds up: whole pages, huge ones where it uses them.
std::uint64_t WithAllocatorSlack(std::uint64_t bytes) noexcept;

// What a writer's table is sized for, kept where a size_t can hold it.
std::size_t ExpectedKeywords(std::uint64_t keywords) noexcept;

// True if no keyword of list starts or ends with a marker (" [ ]): wrapping then takes
// nothing off them, so distinct keywords make distinct lines in every form and no broad line
// looks like another form.
bool WrapsAsTyped(const CKeywordList& list) noexcept;

// Reserving the bound up front keeps a growing result from being copied, which would briefly
// need three times its size. The bound can far exceed what de-duplication leaves, and pages
// reserved but never written cost nothing, so a refused reservation is no error.
template <typename Container>
void TryReserve(Container& container, std::uint64_t elements) {
    if (elements > container.max_size()) return;
    try {
        container.reserve(static_cast<std::size_t>(elements));
    } catch (const std::bad_alloc&) {
    } catch (const std::length_error&) {
    }
}

// Tells a handler now and then how much of a generation is done. Repeated keywords are
// skipped, so the work actually done is scaled to the lines the caller was told of; a
// handler that throws stops the generation there.
class CProgressCounter {
public:
    using Handler = std::function<void(std::uint64_t done, std::uint64_t total)>;

    void SetHandler(Handler handler) { m_handler = std::move(handler); }
    // total is what the caller was told; work what the generation will really do.
    void Start(std::uint64_t total, std::uint64_t work);
    void Advance(std::uint64_t work) {
        m_pending += work;
        if (m_pending >= kStep) Report();
    }
    void Report();

private:
    static constexpr std::uint64_t kStep = 1 << 16;

    Handler m_handler;
    double m_scale = 0;
    std::uint64_t m_work = 0;
    std::uint64_t m_workTotal = 0;
    std::uint64_t m_pending = 0;
    std::uint64_t m_total = 0;
};

// Takes each combination's line the last steps to the writer: made uniform as the style
// asks, then written in the forms the mode selects, unless a drop's selection leaves it out.
// The line is made of keywords that lost their match syntax when their list was read
// (KeywordOfLine), so its own ends are not looked at again: list 2's [cheap] with red is red
// cheap, never red [cheap. A sink is made for each form written in turn, so it counts the
// keywords it is given from 0 for the selection.
class CLineSink {
public:
    CLineSink(CUniqueLineWriter& writer, const LineStyle& style, WrapMode mode,
              CKeywordSelection* selection = nullptr)
        : m_writer(writer), m_style(style), m_forms(FormsOf(mode)), m_normalise(style.Normalises()),
          m_selection(selection) {}

    void Write(std::string_view line) {
        if (m_normalise) {
            NormaliseLine(line, m_style, m_normalised);
            line = m_normalised;
        }
        line = Trim(line);
        if (line.empty()) return;
        if (m_style.noRepeatedWords && RepeatsAWord(line, m_compared)) return;
        if (m_selection && !m_selection->Writes(m_made++, line)) return;
        m_writer.AddKeyword(line, m_forms);
    }

private:
    CUniqueLineWriter& m_writer;
    LineStyle m_style;
    unsigned m_forms;
    bool m_normalise;
    CKeywordSelection* m_selection;
    std::uint64_t m_made = 0;  // keywords given so far
    Text m_normalised;
    std::string m_compared;  // the line as RepeatsAWord compares it
};

// One pass over a result's combinations, as WriteResult asks for it: into out, the keywords
// selection lets through (every one, without a selection), with a writer's table for at most
// distinct of them. Only the result's own pass records each line's source and counts each
// pattern's lines.
struct ResultPass {
    Text& out;
    CKeywordSelection* selection = nullptr;
    std::uint64_t distinct = 0;
    bool own = true;
    bool linesDistinct = false;  // the lines it writes are known not to repeat: no table
};

// Writes one result through pass(const ResultPass&), which makes the same keywords in the same
// order each time, advances progress by work and returns the lines it wrote. Without a drop it
// runs once, into out. With one it runs three times (keyword_drop.h): to judge, to write the
// lines the drop leaves out, which drop.dropped hears of as each of results, and to write the
// kept lines into out; the second is skipped, its work told to progress all the same, when no
// keyword fails. bytes bounds the result's text.
template <typename Pass>
std::uint64_t WriteResult(const KeywordDrop* drop, MatchForms forms,
                          const std::vector<WhichResult>& results, std::uint64_t distinct,
                          std::uint64_t bytes, std::uint64_t work, CProgressCounter& progress,
                          Text& out, Pass&& pass) {
    if (!drop) return pass(ResultPass{out, nullptr, distinct, true});
    CKeywordSelection selection(*drop, forms, distinct);
    {
        Text none;
        pass(ResultPass{none, &selection, 0, false});
    }
    {
        Text dropped;
        selection.Begin(CKeywordSelection::Pass::Dropped);
        if (selection.Failing() != 0) {
            // Reserved whole, as the result is: pages never written cost nothing.
            TryReserve(dropped, bytes);
            pass(ResultPass{dropped, &selection, std::min(distinct, selection.Failing()), false,
                            selection.FailingAreDistinct()});
        } else {
            progress.Advance(work);
        }
        if (drop->dropped)
            for (const WhichResult result : results) drop->dropped(result, dropped);
    }
    selection.Begin(CKeywordSelection::Pass::Kept);
    return pass(ResultPass{out, &selection, std::min(distinct, selection.Passing()), true});
}

// The passes a result is written in: three with a drop.
constexpr unsigned PassesOf(const KeywordDrop* drop) noexcept { return drop ? 3 : 1; }
