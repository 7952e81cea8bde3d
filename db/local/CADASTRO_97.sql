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
-- Text compares ignore case (COLLATE NOCASE), dates are ISO text (yyyy-MM-dd). Every text of a client
-- or a pet is stored upper case.

-- One clinic client; the code is the key and the row's id.
CREATE TABLE CADASTRO_CLIENTE (
  CL_CODIGO    INTEGER PRIMARY KEY,
  CL_NOME      TEXT COLLATE NOCASE,
  CL_CPF       TEXT COLLATE NOCASE,
  CL_RG        TEXT COLLATE NOCASE,
  CL_ANIVERS   TEXT COLLATE NOCASE,
  CL_SEXO      TEXT COLLATE NOCASE,
  CL_DDD1      TEXT COLLATE NOCASE,
  CL_FONE1     TEXT COLLATE NOCASE,
  CL_DDD2      TEXT COLLATE NOCASE,
  CL_FONE2     TEXT COLLATE NOCASE,
  CL_DDD3      TEXT COLLATE NOCASE,
  CL_FONE3     TEXT COLLATE NOCASE,
  CL_ENDER     TEXT COLLATE NOCASE,
  CL_BAIRRO    TEXT COLLATE NOCASE,
  CL_CIDADE    TEXT COLLATE NOCASE,
  CL_UF        TEXT COLLATE NOCASE,
  CL_CEP       TEXT COLLATE NOCASE,
  CL_EMAIL     TEXT COLLATE NOCASE,
  CL_ORIGEM    TEXT COLLATE NOCASE,
  CL_AVISA_SMS TEXT COLLATE NOCASE,
  CL_OBS       TEXT COLLATE NOCASE
);
-- The search lists clients by name.
CREATE INDEX ix_CADASTRO_CLIENTE_NOME ON CADASTRO_CLIENTE (CL_NOME);

-- One pet of a clinic client. The birth date is kept as typed (only warned about when no date) and
-- the weight as the short text typed with its decimal comma.
CREATE TABLE CADASTRO_PET (
  PET_CODIGO     INTEGER PRIMARY KEY,
  CL_CODIGO      INTEGER,
  PET_NOME       TEXT COLLATE NOCASE,
  PET_RACA       TEXT COLLATE NOCASE,
  PET_COR        TEXT COLLATE NOCASE,
  PET_NASCIMENTO TEXT COLLATE NOCASE,
  PET_PELAGEM    TEXT COLLATE NOCASE,
  PET_SEXO       TEXT COLLATE NOCASE,
  PET_ESPECIE    TEXT COLLATE NOCASE,
  PET_PESO       TEXT COLLATE NOCASE,
  PET_VIVO       TEXT COLLATE NOCASE,
  PET_CASTRADO   TEXT COLLATE NOCASE,
  PET_PEDIGREE   TEXT COLLATE NOCASE,
  PET_NAMORAR    TEXT COLLATE NOCASE,
  PET_CHIP       TEXT COLLATE NOCASE,
  PET_RACAO      TEXT COLLATE NOCASE,
  PET_OBS        TEXT COLLATE NOCASE
);
-- A client's pets; the search lists pets by name.
CREATE INDEX ix_CADASTRO_PET_CLIENTE ON CADASTRO_PET (CL_CODIGO);
CREATE INDEX ix_CADASTRO_PET_NOME ON CADASTRO_PET (PET_NOME);

-- The weight history of the pets: rows are only ever appended.
CREATE TABLE CADASTRO_PESO (
  ID         INTEGER PRIMARY KEY,
  PET_CODIGO INTEGER,
  PET_PESO   TEXT COLLATE NOCASE,
  DATA       TEXT
);
CREATE INDEX ix_CADASTRO_PESO_PET ON CADASTRO_PESO (PET_CODIGO, DATA);

-- The clinic's veterinarians and on-duty staff. SENHA holds the password's hash (see CHAVE_SENHAS),
-- never the password; empty means no password. ATIVO "S" = may log in.
CREATE TABLE CADASTRO_VET (
  CODIGO        INTEGER PRIMARY KEY,
  NOME          TEXT COLLATE NOCASE,
  SENHA         TEXT COLLATE NOCASE,
  ATIVO         TEXT COLLATE NOCASE,
  APELIDO       TEXT COLLATE NOCASE,
  CRMV          TEXT COLLATE NOCASE,
  DATA_CADASTRO TEXT COLLATE NOCASE,
  FONE          TEXT COLLATE NOCASE,
  CELULAR       TEXT COLLATE NOCASE,
  EMAIL         TEXT COLLATE NOCASE,
  MSN           TEXT COLLATE NOCASE
);
-- The clinic prompt finds a member by password: a password is one member's, claimed by every write
-- with a conditional update (no unique key: an older file may hold two members with one password,
-- which the prompt refuses).
CREATE INDEX ix_CADASTRO_VET_SENHA ON CADASTRO_VET (SENHA, ATIVO);

-- The installation's salt and cost of the password hashes of this file: one row, made on first use.
CREATE TABLE CHAVE_SENHAS (
  ID       INTEGER PRIMARY KEY CHECK (ID = 1),
  SAL      TEXT NOT NULL,
  OPSLIMIT INTEGER NOT NULL,
  MEMLIMIT INTEGER NOT NULL
);

-- Module rights of the clinic staff: column 0 the member's code, columns 1 to 17 the flag of clinic
-- access code 901 to 917. The program addresses the flags by position, so the column order is part
-- of the format.
CREATE TABLE ACESSOS (
  COD_FUNC                INTEGER NOT NULL,
  INCLUIR_CLIENTE         INTEGER NOT NULL DEFAULT 0,
  ALTERAR_CLIENTE         INTEGER NOT NULL DEFAULT 0,
  EXCLUIR_CLIENTE         INTEGER NOT NULL DEFAULT 0,
  INCLUIR_PET             INTEGER NOT NULL DEFAULT 0,
  ALTERAR_PET             INTEGER NOT NULL DEFAULT 0,
  EXCLUIR_PET             INTEGER NOT NULL DEFAULT 0,
  INCLUIR_HISTORICO       INTEGER NOT NULL DEFAULT 0,
  ALTERAR_HISTORICO       INTEGER NOT NULL DEFAULT 0,
  EXCLUIR_HISTORICO       INTEGER NOT NULL DEFAULT 0,
  INCLUIR_VACINA          INTEGER NOT NULL DEFAULT 0,
  INCLUIR_RECEITUARIO     INTEGER NOT NULL DEFAULT 0,
  VISUALIZAR_VETERINARIOS INTEGER NOT NULL DEFAULT 0,
  INCLUIR_VETERINARIOS    INTEGER NOT NULL DEFAULT 0,
  EXCLUIR_VETERINARIOS    INTEGER NOT NULL DEFAULT 0,
  ALTERAR_VETERINARIOS    INTEGER NOT NULL DEFAULT 0,
  ALTERAR_RESTRICOES      INTEGER NOT NULL DEFAULT 0,
  FECHAR_CONTA            INTEGER NOT NULL DEFAULT 0
);
CREATE UNIQUE INDEX ix_ACESSOS_COD_FUNC ON ACESSOS (COD_FUNC);
