#pragma once
// Text printed as a line printer prints it: lines from the top of the page in a fixed-pitch face, a
// TAB moving on to the next stop of eight characters, a new page when one is full. A line too long
// for the page goes on at the left margin of the next line, so nothing falls off the paper.
#include <QString>

namespace faunora {

class PrintJob;

// `text` ends its lines in CR LF, LF or a lone CR.
void printPlainText(PrintJob& job, const QString& text, double pointSize = 10);

} // namespace faunora
