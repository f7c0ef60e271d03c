#pragma once
// The layer and term analysis of a canonical equation: what the equation is
// made of, counted and listed for the resolution section of the report.

#include "notation/text.h"

namespace tvime {

/// The tallies (decimal texts) and lists ("#"-ended entries) of one canonical text.
struct Analysis {
    // Derived texts the tallies are counted on.
    /// The canonical text without the sign after each operation, between two
    /// opening parentheses and at the start.
    Text operatorText;
    /// The canonical text without every operation that a sign follows.
    Text signText;
    /// The signs of the terms in the order of the terms (with the quirks of its passes).
    Text termSigns;
    /// The sign at the start and the sign after "=".
    Text sideSigns;

    // Tallies, each printed behind its "Mengde" label.
    Text signRuns;             ///< "Mengde ejom: "
    Text plusSignRuns;         ///< "Mengde `med`: "
    Text minusSignRuns;        ///< "Mengde `mot`: "
    Text terms;                ///< "Mengde kest: "
    Text plusTerms;            ///< "Mengde medkest: "
    Text minusTerms;           ///< "Mengde motkest: "
    Text operations;           ///< "Mengde gjerningar: "
    Text additions;            ///< "Mengde tilleggjingar: "
    Text subtractions;         ///< "Mengde fråtrekkjingar: "
    Text multiplications;      ///< "Mengde gongingar: "
    Text divisions;            ///< "Mengde delingar: "
    Text raisings;             ///< "Mengde opphøgjingar: "
    Text lowerings;            ///< "Mengde nedhøgjingar: "
    Text comparisons;          ///< "Mengde samanlikningar: "
    Text parentheses;          ///< "Mengde parentesar: "
    Text plusParentheses;      ///< "Mengde medparentesar: "
    Text minusParentheses;     ///< "Mengde motparentesar: "
    Text layers;               ///< "Mengde lag: "
    Text sides;                ///< "Mengde halvtvime: "
    Text plusSides;            ///< "Mengde medhalvtvime: "
    Text minusSides;           ///< "Mengde mothalvtvime: "
    Text elementaryTerms;      ///< "Mengde ekest: "
    Text plusElementaryTerms;  ///< "Mengde medekest: "
    Text minusElementaryTerms; ///< "Mengde motekest: "
    Text letterRuns;           ///< "Mengde virkarar: "
    Text internalVariables;    ///< "Mengde lufer: "
    Text unknowns;             ///< "Mengde nufer: "
    Text quantities;           ///< "Mengde vararar: " terms + operations - letters + unknowns
    Text givenQuantities;      ///< "Mengde sufer: " terms + operations - letters
    Text soughtQuantities;     ///< "Mengde kufer: " the same as the unknowns

    // Lists.
    Text termList;           ///< "Kest:" sign + "(" + term + ")"
    Text operationList;      ///< "Gjerningar:" runs of operations in the operator text
    Text groupList;          ///< "Parentesar:" sign + group, deepest layer first
    Text sideList;           ///< "Halvtvime:" each side with its sign
    Text elementaryTermList; ///< "Ekest:" sign + group
};

/// The operator text: the canonical text without the signs that follow an
/// operation, stand between two opening parentheses or lead the text.
Text operatorTextOf(TextView canonicalText);

/// The sign text: the canonical text without each operation followed by a sign.
Text signTextOf(TextView canonicalText);

/// The signs of the terms, struck from the sign text by its two passes.
Text termSignsOf(TextView signText);

/// The sign at the start of the canonical text and the sign after "=".
Text sideSignsOf(TextView canonicalText);

/// The elementary terms: sums give their items, products of the outer layer give themselves.
Text elementaryTermListOf(TextView canonicalText);

/// Analyses a canonical equation into its tallies and lists.
Analysis analyseCanonicalText(TextView canonicalText);

} // namespace tvime
