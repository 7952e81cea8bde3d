-- Local file HISTORICO_CLINICO: the clinic's item ledger and the pets' clinical history (and, as they
-- come, the clinic's documents). Rows point to a pet of CADASTRO_97 by PET_CODIGO.
-- Text compares ignore case (COLLATE NOCASE), yes/no is 0/1, dates are ISO text (yyyy-MM-dd), times
-- hh:mm:ss.

-- The ledger: one billable clinic item of a pet (vaccine, medicine, procedure) or one grooming-package
-- bill (PET_CODIGO -1, VAC_CODIGO "9CV9", the package key in VAC_FATURADO_USUARIO). CODIGO is the
-- row's key, which the editors and the cashier work by. A row the cashier takes for payment has
-- VAC_PAGO 1 and, until its money is recorded, the mark of the run taking it in VAC_RECEBENDO (null
-- otherwise): a row so marked by a run that has ended was never paid.
CREATE TABLE VACINAS (
  CODIGO               INTEGER PRIMARY KEY,
  PET_CODIGO           INTEGER,
  CLIENTE_NOME         TEXT COLLATE NOCASE,
  CLIENTE_CPF          TEXT COLLATE NOCASE,
  CLIENTE_TELEFONE     TEXT COLLATE NOCASE,
  VAC_USUARIO          TEXT COLLATE NOCASE,
  VAC_DATA             TEXT,
  VAC_HORA             TEXT,
  VAC_CODIGO           TEXT COLLATE NOCASE,
  VAC_DESCRICAO        TEXT COLLATE NOCASE,
  VAC_QTD              REAL,
  VAC_VALOR            REAL,
  VAC_TOTAL            REAL,
  VAC_OBS              TEXT COLLATE NOCASE,
  VAC_AVISAR           INTEGER NOT NULL DEFAULT 0,
  VAC_PROXIMA          TEXT,
  VAC_AVISADO          TEXT COLLATE NOCASE,
  VAC_AVISADO_COMO     TEXT COLLATE NOCASE,
  VAC_AVISADO_USUARIO  TEXT COLLATE NOCASE,
  VAC_AVISADO_DATA     TEXT,
  VAC_AVISADO_HORA     TEXT,
  VAC_FATURADO         INTEGER NOT NULL DEFAULT 0,
  VAC_FATURADO_DATA    TEXT,
  VAC_FATURADO_HORA    TEXT,
  VAC_FATURADO_USUARIO TEXT COLLATE NOCASE,
  VAC_PAGO             INTEGER NOT NULL DEFAULT 0,
  VAC_LOJA             TEXT COLLATE NOCASE,
  VAC_RECEBENDO        TEXT
);
-- A pet's items by date, description or return day, and its pending notices; a pet's unbilled items;
-- the cashier's unpaid rows of the last days; a package's bill by its key; a store's received rows;
-- the rows taken for payment.
CREATE INDEX ix_VACINAS_PET_DATA ON VACINAS (PET_CODIGO, VAC_DATA);
CREATE INDEX ix_VACINAS_PET_DESCRICAO ON VACINAS (PET_CODIGO, VAC_DESCRICAO);
CREATE INDEX ix_VACINAS_PET_PROXIMA ON VACINAS (PET_CODIGO, VAC_PROXIMA);
CREATE INDEX ix_VACINAS_PET_AVISADO ON VACINAS (PET_CODIGO, VAC_AVISADO);
CREATE INDEX ix_VACINAS_PET_FATURADO ON VACINAS (PET_CODIGO, VAC_FATURADO);
CREATE INDEX ix_VACINAS_PAGO_DATA ON VACINAS (VAC_PAGO, VAC_DATA);
CREATE INDEX ix_VACINAS_FATURADO_USUARIO ON VACINAS (VAC_FATURADO_USUARIO);
CREATE INDEX ix_VACINAS_LOJA_DATA ON VACINAS (VAC_LOJA, VAC_DATA);
CREATE INDEX ix_VACINAS_RECEBENDO ON VACINAS (VAC_RECEBENDO);

-- The clinical history: one dated entry of a pet. ORIGEM 1 = written on the history screen.
CREATE TABLE HISTORICO_CLINICO (
  ID         INTEGER PRIMARY KEY,
  PET_CODIGO INTEGER,
  DATA       TEXT,
  HORA       TEXT,
  MEMO       TEXT COLLATE NOCASE,
  ORIGEM     INTEGER,
  USUARIO    TEXT COLLATE NOCASE
);
CREATE INDEX ix_HISTORICO_CLINICO_PET ON HISTORICO_CLINICO (PET_CODIGO, DATA, HORA);

-- The clinic's documents, each stored whole as rich text (RTF) with its pictures and embedded files.
-- A pet's exam document: one row per pet, made the first time the exam screen opens for it.
CREATE TABLE EXAMES (
  ID         INTEGER PRIMARY KEY,
  PET_CODIGO INTEGER,
  MEMO       TEXT
);
CREATE INDEX ix_EXAMES_PET ON EXAMES (PET_CODIGO);

-- A pet's photographic reports, titled; ID is the report's own key (titles may repeat).
CREATE TABLE FOTOGRAFICO (
  ID               INTEGER PRIMARY KEY,
  PET_CODIGO       INTEGER,
  TITULO           TEXT COLLATE NOCASE,
  MEMO             TEXT,
  DATA_CRIACAO     TEXT,
  DATA_MODIFICACAO TEXT,
  HORA_MODIFICACAO TEXT
);
CREATE INDEX ix_FOTOGRAFICO_PET ON FOTOGRAFICO (PET_CODIGO, DATA_MODIFICACAO, HORA_MODIFICACAO);

-- Issued prescriptions, as printed: the pet, its owner and the veterinarian of the day.
CREATE TABLE RECEITAS (
  ID          INTEGER PRIMARY KEY,
  PET_CODIGO  INTEGER,
  PET_NOME    TEXT COLLATE NOCASE,
  PET_RACA    TEXT COLLATE NOCASE,
  PET_PESO    REAL,
  CL_NOME     TEXT COLLATE NOCASE,
  DATA        TEXT,
  HORA        TEXT,
  MEMO        TEXT,
  VETERINARIO TEXT COLLATE NOCASE,
  CRMV        TEXT COLLATE NOCASE
);
CREATE INDEX ix_RECEITAS_PET ON RECEITAS (PET_CODIGO, DATA, HORA);
