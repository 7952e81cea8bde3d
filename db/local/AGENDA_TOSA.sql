-- Local file AGENDA_TOSA: the grooming book of the store and the clinic diary.

-- ===== Grooming book =====

-- One booking or package visit in a slot of a store's day. DATA is the day text "dd/mm/yyyy" (a day
-- is found by the text anywhere in it); INDICE the slot key, column x 100 + slot. Rows of a slot are
-- taken in the order they were added (rowid). ID alone does not name an open appointment: the file
-- gives a deleted newest row's ID to the next booking, so screens hand an appointment on by its ID
-- with its store, day, slot, pet and booking time, and write it only while the row still holds them.
-- PAGO_RECEBENDO holds the payment a payment dialog reserved until its money is known: the mark of
-- the run taking it, the receipt's key, the amount and who receives it (null otherwise). A package
-- visit carries in PACOTE_ABERTO the mark of the run whose package form wrote it: while that run lives
-- the package may still be on its form, and no clean-up takes it.
CREATE TABLE AGENDA (
  ID               INTEGER PRIMARY KEY,
  LOJA             INTEGER,
  DATA             TEXT COLLATE NOCASE,
  INDICE           INTEGER,
  STATUS           INTEGER DEFAULT 0,
  USUARIO          TEXT COLLATE NOCASE,
  DATA_MARCADO     TEXT,
  H_MARCADO        TEXT,
  TOSADOR          TEXT COLLATE NOCASE,
  PACOTE           TEXT COLLATE NOCASE,
  TIPO             TEXT COLLATE NOCASE,
  NOME             TEXT COLLATE NOCASE,
  RACA             TEXT COLLATE NOCASE,
  DDD_FONE         TEXT COLLATE NOCASE,
  FONE             TEXT COLLATE NOCASE,
  DDD_CELULAR      TEXT COLLATE NOCASE,
  CELULAR          TEXT COLLATE NOCASE,
  CLIENTE          TEXT COLLATE NOCASE,
  OBS              TEXT COLLATE NOCASE,
  MEMO             TEXT COLLATE NOCASE,
  AVISO_SMS        TEXT COLLATE NOCASE,
  VALOR            REAL DEFAULT 0,
  VALOR_NO         REAL DEFAULT 0,
  VALOR_HIDR       REAL DEFAULT 0,
  VALOR_OUTROS     REAL DEFAULT 0,
  VALOR_TOTAL      REAL DEFAULT 0,
  PAGO             TEXT COLLATE NOCASE,
  PAGO_VALOR       REAL DEFAULT 0,
  USUARIO_PAGO     TEXT COLLATE NOCASE,
  DATA_PAGO        TEXT,
  HORA_PAGO        TEXT,
  H_CHEGADA        TEXT DEFAULT '00:00:00',
  H_INICIO         TEXT DEFAULT '00:00:00',
  H_FIM            TEXT DEFAULT '00:00:00',
  LIGOU            TEXT DEFAULT '00:00:00',
  H_EMBORA         TEXT DEFAULT '00:00:00',
  BUSCAR           TEXT COLLATE NOCASE,
  BUSCAR_STATUS    INTEGER DEFAULT 0,
  BUSCAR_VALOR     REAL DEFAULT 0,
  BUSCAR_ENDERECO  TEXT COLLATE NOCASE,
  BUSCAR_HORA      TEXT DEFAULT '00:00:00',
  LEVAR_HORA       TEXT DEFAULT '00:00:00',
  MOTORISTA_BUSCAR TEXT COLLATE NOCASE,
  MOTORISTA_LEVAR  TEXT COLLATE NOCASE,
  IDENT            TEXT COLLATE NOCASE,
  IDENT2           TEXT COLLATE NOCASE,
  AV_PULGA         TEXT COLLATE NOCASE,
  AV_CARRAPATO     TEXT COLLATE NOCASE,
  AV_PELE          TEXT COLLATE NOCASE,
  AV_OUVIDO        TEXT COLLATE NOCASE,
  AV_VETERINARIO   TEXT COLLATE NOCASE,
  PAGO_RECEBENDO   TEXT,
  PACOTE_ABERTO    TEXT
);
-- A store's rows (the grid and every slot look-up); the day test is a pattern on DATA within them.
CREATE INDEX ix_agenda_loja_indice ON AGENDA (LOJA, INDICE);
-- The groomer totals and the package visits of one package.
CREATE INDEX ix_agenda_ident ON AGENDA (IDENT);
CREATE INDEX ix_agenda_buscar_endereco ON AGENDA (BUSCAR_ENDERECO);

-- Column titles of each store's grid (a null title closes the column) and the slot-block password;
-- kept from outside the program.
CREATE TABLE Colunas (
  ID       INTEGER PRIMARY KEY,
  IdAgenda INTEGER,
  Coluna1  TEXT COLLATE NOCASE,
  Coluna2  TEXT COLLATE NOCASE,
  Coluna3  TEXT COLLATE NOCASE,
  Coluna4  TEXT COLLATE NOCASE,
  Coluna5  TEXT COLLATE NOCASE,
  Coluna6  TEXT COLLATE NOCASE,
  Senha    TEXT
);
CREATE INDEX ix_colunas_idagenda ON Colunas (IdAgenda);

-- The groomers. ID is the one-character identification typed in the job report and the totals;
-- ID, NOME and SENHA stay the first three columns (the job report fills them in that order). SENHA
-- holds the password's hash (see CHAVE_SENHAS), never the password.
CREATE TABLE FUNCIONARIOS (
  ID       TEXT COLLATE NOCASE,
  NOME     TEXT COLLATE NOCASE,
  SENHA    TEXT,
  TIPO     TEXT COLLATE NOCASE,
  CODIGO   INTEGER,
  LOJA     INTEGER,
  ID_FUNC  INTEGER PRIMARY KEY
);
CREATE UNIQUE INDEX ix_funcionarios_id ON FUNCIONARIOS (ID);
CREATE INDEX ix_funcionarios_loja ON FUNCIONARIOS (LOJA, CODIGO);

-- Blocked slots: one day ("Apenas o dia"), a weekday of every week (data "02/02/1902") or every day
-- (data "01/01/1900").
CREATE TABLE Linhas (
  ID            INTEGER PRIMARY KEY,
  IdAgenda      INTEGER,
  Indice        INTEGER,
  data          TEXT COLLATE NOCASE,
  DiaDaSemana   TEXT COLLATE NOCASE,
  data_bloqueio TEXT
);
CREATE INDEX ix_linhas_idagenda ON Linhas (IdAgenda, Indice);

-- The installation's salt and cost of the groomers' password hashes: one row, made on first use.
CREATE TABLE CHAVE_SENHAS (
  ID       INTEGER PRIMARY KEY CHECK (ID = 1),
  SAL      TEXT NOT NULL,
  OPSLIMIT INTEGER NOT NULL,
  MEMLIMIT INTEGER NOT NULL
);

-- ===== Clinic diary =====
-- One line of the clinic diary: 20 lines a day for each store (LOJA 0 is the surgery diary). The
-- screens write the first four columns by position; ID is the row's key. A line is added only while no
-- row with a text holds it (one conditional insert; an older file may hold two, the later shown), and
-- changed or cancelled by the ID of the row shown.
CREATE TABLE VET (
  data   TEXT,
  indice INTEGER,
  memo   TEXT COLLATE NOCASE,
  LOJA   INTEGER,
  ID     INTEGER PRIMARY KEY
);
CREATE INDEX ix_vet_loja_data ON VET (LOJA, data, indice);
