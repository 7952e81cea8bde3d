-- Local file CADASTRO_97: the clinic's clients, pets and veterinarians, and the payment contingency.

-- ===== Payment contingency =====

-- Service payment rows the central database did not take: each the whole insert statement, ready to
-- run unchanged against faunoradb4, with the moment it was kept. Rows are only ever appended.
CREATE TABLE CONTINGENCIA (
  ID        INTEGER PRIMARY KEY,
  SQL       TEXT NOT NULL,
  DATA_HORA TEXT NOT NULL
);

-- ===== Veterinary clinic =====
