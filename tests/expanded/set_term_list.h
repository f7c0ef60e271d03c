/*
 * Keeps signed digit-times-power terms under ids given out in creation order and answers order,
 * pair and flag queries from sorted sets. append and remove keep the terms, live marks and sets in
 * step, and the const queries only read them. A removed term stays in its slot, so ids are never
 * reused and every later id stays valid.
 */
#pragma once
// The term index as it was kept on ordered sets and a flag rule of any callable: the slow,
// plainly correct form the flat term list is compared against.

#include <cstdint>
#include <functional>
#include <iterator>
#include <set>
#include <utility>
#include <vector>

#include "expanded/term_list.h"

namespace tvime::expanded {

class SetTermList {
  public:
    using Id = TermList::Id;
    static constexpr Id none = TermList::none;
    using Rule = std::function<bool(const Term&)>;

    explicit SetTermList(Rule rule, bool collapse) : rule_(std::move(rule)), collapse_(collapse) {}

    // When collapsing, a term of an order already held is added into its holder, whose id comes
    // back. Plus 7 then minus 8 gives sum -1, stored as digit 1 with a minus, and a sum of zero
    // takes a plus. The flag is worked out again because the merge can set or clear it.
    Id append(Term term) {
        if (collapse_) {
            if (const Id holder = lowestWithOrder(term.order); holder != none) {
                Term& held = terms_[holder];
                const std::int64_t sum = (held.sign == u'-' ? -held.digit : held.digit) +
                                         (term.sign == u'-' ? -term.digit : term.digit);
                held.sign = sum < 0 ? u'-' : u'+';
                held.digit = sum < 0 ? -sum : sum;
                if (rule_(held))
                    flagged_.insert(holder);
                else
                    flagged_.erase(holder);
                return holder;
            }
        }
        const Id id = static_cast<Id>(terms_.size());
        terms_.push_back(std::move(term));
        live_.push_back(true);
        index(id, true);
        if (rule_(terms_[id]))
            flagged_.insert(id);
        return id;
    }

    void remove(Id id) {
        index(id, false);
        flagged_.erase(id);
        live_[id] = false;
    }

    const Term& operator[](Id id) const { return terms_[id]; }

    /// The live ids in creation order.
    std::vector<Id> ids() const {
        std::vector<Id> out;
        for (Id id = 0; id < live_.size(); ++id)
            if (live_[id])
                out.push_back(id);
        return out;
    }

    // The first lead is the lowest id that has a partner. Its neighbour in byOrder_ is the next
    // lowest id of the same order, so no further check is needed.
    std::pair<Id, Id> equalOrderPair() const {
        if (pairLeads_.empty())
            return {none, none};
        const Id lead = *pairLeads_.begin();
        auto partner = std::next(byOrder_.find({terms_[lead].order, lead}));
        return {lead, partner->second};
    }
    Id firstFlagged(Id from) const {
        auto found = flagged_.lower_bound(from);
        return found == flagged_.end() ? none : *found;
    }
    Id lowestWithOrder(std::int64_t order) const {
        auto found = byOrder_.lower_bound({order, 0});
        return found == byOrder_.end() || found->first != order ? none : found->second;
    }
    // An empty list gives 0, the same answer as a list whose highest order is zero.
    std::int64_t highestOrder() const { return byOrder_.empty() ? 0 : byOrder_.rbegin()->first; }

  private:
    Id leadWithPartner(std::int64_t order) const {
        auto lead = byOrder_.lower_bound({order, 0});
        if (lead == byOrder_.end() || lead->first != order)
            return none;
        auto partner = std::next(lead);
        if (partner == byOrder_.end() || partner->first != order)
            return none;
        return lead->second;
    }
    // Adding or removing a term can change which id leads its order, so the old lead is taken out
    // before byOrder_ changes and the new one put in after. Collapsing lists skip this, as they
    // hold at most one live term per order.
    void index(Id id, bool add) {
        const std::int64_t order = terms_[id].order;
        if (!collapse_)
            if (Id lead = leadWithPartner(order); lead != none)
                pairLeads_.erase(lead);
        if (add)
            byOrder_.insert({order, id});
        else
            byOrder_.erase({order, id});
        if (!collapse_)
            if (Id lead = leadWithPartner(order); lead != none)
                pairLeads_.insert(lead);
    }

    Rule rule_;
    bool collapse_;
    std::vector<Term> terms_;
    std::vector<bool> live_;
    std::set<std::pair<std::int64_t, Id>> byOrder_;
    // For each order with two or more live terms, the lowest id among them.
    std::set<Id> pairLeads_;
    std::set<Id> flagged_;
};

} // namespace tvime::expanded
