#pragma once
// Where a name ends in the texts the workbench looks names up in: blank,
// line feed, carriage return, tab and ! " % & ' ( ) = - ~ \ { [ } ] * + > <
// , : / ; @. Rich text also separates lines with the paragraph and line
// separators (U+2029, U+2028) and stands an embedded object in as U+FFFC;
// those end names too, so a name at the start of a line or after a chart
// is cut out alone. Letters, digits, the full stop, the underscore, # $ ?
// and every other character beyond ASCII belong to names.
bool IsWordDelimiter(char32_t c);
