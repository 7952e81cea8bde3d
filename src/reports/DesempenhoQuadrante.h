#pragma once
// The colours and highlights of a processed performance grid: each row's ticket and items per
// customer against the reference row (blue at or above it, red below, a newcomer's shortfall on
// green), the cut-off mark of each period, and the top value of each measure and period in bold.
namespace faunora {

class GradeQuadrante;

void ColoreDesempenho(GradeQuadrante& grade);
// Bolds the highest value of a measure (column 11 to 14) in each of the four periods; a tie leaves
// the upper row, and no value above 0 leaves the title bold.
void DestacaMaiores(GradeQuadrante& grade, int colunaDaMedida);

} // namespace faunora
