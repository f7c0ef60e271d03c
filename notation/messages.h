/*
 * Holds the texts shown to the user as compile-time views onto string literals, which live as long
 * as the program, so a view can be kept without copying. Nearly all are whole sentences; the
 * setting pieces are fragments that read as one only when joined. Nothing is computed here: limits
 * such as 2000 digits or 500 layers are part of the wording, so a changed limit needs its text
 * changed with it.
 */
#pragma once
// Every Nynorsk message of the system, word for word, in one place.

#include "notation/text.h"

namespace tvime::messages {

// Equation check, in the order the rules are tested.
inline constexpr TextView oneEqualsSign = u"Tvimet skal ha eitt likheitsteikn.";
inline constexpr TextView oneUnknown = u"Tvimet skal ha éi nufe som x.";
inline constexpr TextView atLeastOneNumber = u"Tvimet skal minst ha eitt innfallig kest.";
// The "\\" is one backslash in the shown text. The "." after "9" is the point of a number, while
// the last one ends the sentence. The signs listed are those of display::operations without ">"
// and "<".
inline constexpr TextView onlyInputCharacters = u"Bruk kun teikna; x0123456789.+-·:/\\=().";
inline constexpr TextView balancedInEquation = u"Det skal vere like mange `(` som `)` i tvimet.";
// Needed beside the count over the whole equation: "(x+2=5)" has one "(" and one ")" in all, yet
// its left side lacks a ")" and its right side a "(".
inline constexpr TextView balancedInSide =
    u"Det skal vere like mange `(` som `)` i kvart halvtvime.";
inline constexpr TextView operationStandsAlone =
    u"Kvar gjerning skal stå for seg sjølv, men kan ha eit ejomteikn på høgresida.";
inline constexpr TextView pointFirstInNumber = u"Stikket skal ikkje stå fyrst i tal.";
inline constexpr TextView pointLastInNumber = u"Stikket skal ikkje stå sist i tal.";
inline constexpr TextView onePointInNumber = u"Det skal kun vere eitt stikk i tal.";
inline constexpr TextView sideStart =
    u"Ejom, tal eller byrjingsparentes skal stå fyrst i halvtvime.";
inline constexpr TextView sideEnd = u"Tal eller endingsparentes skal stå sist i halvtvime.";
inline constexpr TextView oneSignBetweenOpenings = u"Kun eitt ejom mellom byrjingsparentesar.";
inline constexpr TextView oneSignBeforeFirstTerm = u"Kun eitt ejom framfor fyrste kest i lag.";
// Equal counts do not settle the order: in ")x+2(=5" the left side has one of each, but the ")"
// comes first.
inline constexpr TextView openingBeforeClosing = u"Alltid skal `(` stå før `)` i halvtvime.";
inline constexpr TextView parenthesisLeftOfNumber =
    u"Alltid `(` dersom parentes står til venstre for tal.";
inline constexpr TextView parenthesisRightOfNumber =
    u"Alltid `)` dersom parentes står til høgre for tal.";
inline constexpr TextView parenthesisLeftOfOperation =
    u"Alltid `)` dersom parentes står til venstre for gjerning.";
inline constexpr TextView parenthesisRightOfOperation =
    u"Alltid `(` dersom parentes står til høgre for gjerning.";
// The pair ")(" breaks both this rule and parenthesisRightOfClosing, and "()" breaks both rules
// between them, so the order of testing decides which text the user sees.
inline constexpr TextView parenthesisLeftOfOpening =
    u"Alltid `(` dersom parentes står til venstre for `(`.";
inline constexpr TextView parenthesisRightOfOpening =
    u"Alltid `(` dersom parentes står til høgre for `(`.";
inline constexpr TextView parenthesisLeftOfClosing =
    u"Alltid `)` dersom parentes står til venstre for `)`.";
inline constexpr TextView parenthesisRightOfClosing =
    u"Alltid `)` dersom parentes står til høgre for `)`.";
inline constexpr TextView parenthesesAroundNumber = u"Det skal ikkje vere parentes kring tal.";
inline constexpr TextView unknownInsideNumber = u"Virkarar kan ikkje brukast som enkelttal i tal.";
inline constexpr TextView parenthesesAroundSingleTermSide =
    u"Det skal ikkje vere parentes kring halvtvime med kun eitt kest.";
// In "((x+2))" the inner pair holds a sum, so parenthesesAroundNumber does not describe it.
inline constexpr TextView doubleParentheses = u"Tvimet kan ikkje innehalde tvifalde parentesar.";
// Adjacent literals join with nothing between them, so the space that ends the first part must
// stay. By this wording "1+2·3" mixes operations in one layer, while "1+(2·3)" keeps them apart.
inline constexpr TextView additiveMixed =
    u"Tilleggjing ogell fråtrekkjing kan ikkje stå saman med andre gjerningar enn seg sjølv "
    u"innbyrdes det same laget.";
inline constexpr TextView multiplicationMixed =
    u"Gonging kan ikkje stå saman med andre gjerningar enn seg sjølv innbyrdes det same laget.";
// Unlike the two texts above, this one makes no exception for the operation itself: "2·3·4" fits
// the wording for multiplication, but no such allowance is stated for "8:4:2".
inline constexpr TextView divisionMixed =
    u"Deling kan ikkje stå saman med andre gjerningar innbyrdes det same laget.";
inline constexpr TextView raisingMixed =
    u"Opphøgjing kan ikkje stå saman med andre gjerningar innbyrdes det same laget.";

// Isolation of the unknown.
inline constexpr TextView unknownAsExponent =
    u"I denne utgåva av tvimeforskrifta kan ikkje nufa vere ein opphøgjar.";
inline constexpr TextView unknownAsRootIndex =
    u"I denne utgåva av tvimeforskrifta kan ikkje nufa vere ein nedhøgjar.";

// Evaluation of the other side.
inline constexpr TextView rootOfNegative =
    u"I denne utgåva av tvimeforskrifta er det ikkje mogleg å nedhøgja mottal.";

// Isolation and evaluation: forms without a step, equations without a solution and
// results that are no number.
inline constexpr TextView noStepForForm =
    u"I denne utgåva av tvimeforskrifta finst det ikkje noko steg som løyser ut nufa av "
    u"denne forma av tvimet.";
inline constexpr TextView noSolutionNegativeRoot =
    u"Tvimet har ikkje noko utfall: ei nedhøgjing kan aldri gje eit mottal.";
inline constexpr TextView resultNotFinite =
    u"Utfallet av ei opphøgjing eller nedhøgjing vart ikkje eit endeleg tal.";

// Division by approximation.
inline constexpr TextView smallestOrderTooLarge = u"Minstearten valt for tilnærminga er for stor.";
inline constexpr TextView greatestOrderTooSmall =
    u"Størstearten valt for tilnærminga er for liten.";
// With four orders the wording asks for at least four fraction digits in the intermediate results,
// and for five when the approximation is rounded.
inline constexpr TextView tooFewFractionDigits =
    u"Det må minst vere like mange tidelingar i utfallsarten ved mellomrekning som i mengde "
    u"artar ved tilnærminga. Det er trong for éin art i tillegg når avrunding er valt for "
    u"tilnærminga.";

// Whole-number settings of the option panel: a refusal reads field name, range start, lowest,
// range middle, highest, and the end (for the smallest order the letters come before the end).
inline constexpr TextView fieldIntermediateFractionDigits =
    u"`Mengde tidelingar` under `Utfallsart ved mellomrekning:`";
inline constexpr TextView fieldFinalFractionDigits =
    u"`Mengde tidelingar` under `Utfallsart til utfall ved siste rekning:`";
inline constexpr TextView fieldSmallestOrder = u"`Minsteart`";
inline constexpr TextView fieldGreatestOrder = u"`Størsteart`";
inline constexpr TextView fieldOrderCount = u"`Mengde artar`";
// The spaces at both ends separate the field name from the text and the text from the lowest
// value: with bounds 1 and 9, "`Mengde artar`" gives "`Mengde artar` skal vere eit heilt tal frå 1
// til 9."
inline constexpr TextView settingRangeStart = u" skal vere eit heilt tal frå ";
inline constexpr TextView settingRangeMiddle = u" til ";
inline constexpr TextView settingOrderLetters = u" eller ein av bokstavane M, N, Å, I, V, W, X";
inline constexpr TextView settingEnd = u".";

// Bounds of a solve: numbers too long to calculate with, working too long to show,
// equations whose forms grow too long.
inline constexpr TextView numberTooLong =
    u"Eit tal i rekninga har fleire enn 2000 siffer. Så lange tal kan ikkje reknast med i "
    u"denne utgåva av tvimeforskrifta.";
inline constexpr TextView workingTooLong =
    u"Rekninga vart for lang til å visast. Slå av `Vis rekning om stikktal`, `Vis rekning om "
    u"opphavstal` ogell `Vis rekning ved tilnærming`, eller bruk tal med færre siffer.";
// A tighter bound than numberTooLong states: a number of 301 digits is within the 2000 allowed in
// calculation, but too long to take part in a division.
inline constexpr TextView divisionNumberTooLong =
    u"Eit tal i ei deling har fleire enn 300 siffer. Så lange tal kan ikkje delast i denne "
    u"utgåva av tvimeforskrifta.";
inline constexpr TextView nestingTooDeep =
    u"Tvimet kan ikkje ha meir enn 500 lag med parentesar inni kvarandre.";
inline constexpr TextView equationTooLong =
    u"Tvimet er for langt: formene av det vart for lange til å visast. Bruk eit kortare tvime.";
// The view points at a literal, so reading this text needs no memory from the heap; copying it
// into a Text may.
inline constexpr TextView outOfMemory =
    u"Tvime har ikkje nok minne til denne rekninga. Prøv eit mindre tvime eller vis mindre av "
    u"rekninga.";

// The result of a division by zero: no refusal, it is reported.
inline constexpr TextView noResult = u"Ingen utfall.";

// The title of every refusal box.
inline constexpr TextView refusalTitle = u"Feilmelding";

} // namespace tvime::messages
