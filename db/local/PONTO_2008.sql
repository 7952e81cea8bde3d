-- Local file PONTO_2008: the store's staff, their access flags, the audit log, staff messages, staff
-- incidents, the phone book, the clinic status lights of the counter and the time-clock events.
-- Text compares ignore case (COLLATE NOCASE), yes/no is 0/1, dates are ISO text (yyyy-MM-dd), times
-- hh:mm:ss (the time clock writes hh:mm).

-- Staff. The password prompt reads the code and the name by position: they stay the first two columns.
-- SENHA holds the password's hash (see CHAVE_SENHAS), never the password; empty means no password.
-- A password is one member's: every write claims it with a conditional update (no unique key, which an
-- older file holding two members with one password could not take; the prompt refuses such a password).
CREATE TABLE FUNCIONARIOS (
  COD_FUNC                   INTEGER PRIMARY KEY,
  NOME_FUNC                  TEXT COLLATE NOCASE,
  RG                         TEXT COLLATE NOCASE,
  ID                         TEXT COLLATE NOCASE,
  CPF                        TEXT COLLATE NOCASE,
  ENDERECO                   TEXT COLLATE NOCASE,
  BAIRRO                     TEXT COLLATE NOCASE,
  CIDADE                     TEXT COLLATE NOCASE,
  FONE                       TEXT COLLATE NOCASE,
  CELULAR                    TEXT COLLATE NOCASE,
  SENHA                      TEXT COLLATE NOCASE,
  FUNCAO                     TEXT COLLATE NOCASE,
  DATA_PRIMEIRO_DIA          TEXT,
  REGISTRADO                 INTEGER NOT NULL DEFAULT 0,
  DATA_REGISTRO              TEXT,
  LOJA_REGISTRO              TEXT COLLATE NOCASE,
  FIM_1CONTRATO              TEXT,
  FIM_2CONTRATO              TEXT,
  STATUS                     TEXT COLLATE NOCASE,
  SALARIO                    REAL,
  PARTICIPA_CONVENIO         INTEGER NOT NULL DEFAULT 0,
  VALOR_CONVENIO_PESSOAL     REAL,
  STATUS_CONVENIO            TEXT COLLATE NOCASE,
  VALOR_CONVENIO_DEPENDENTES REAL,
  QTD_DEPENDENTES            INTEGER,
  MEMO                       TEXT COLLATE NOCASE,
  E_SEG                      TEXT COLLATE NOCASE,
  E_TER                      TEXT COLLATE NOCASE,
  E_QUA                      TEXT COLLATE NOCASE,
  E_QUI                      TEXT COLLATE NOCASE,
  E_SEX                      TEXT COLLATE NOCASE,
  E_SAB                      TEXT COLLATE NOCASE,
  E_DOM                      TEXT COLLATE NOCASE,
  S_SEG                      TEXT COLLATE NOCASE,
  S_TER                      TEXT COLLATE NOCASE,
  S_QUA                      TEXT COLLATE NOCASE,
  S_QUI                      TEXT COLLATE NOCASE,
  S_SEX                      TEXT COLLATE NOCASE,
  S_SAB                      TEXT COLLATE NOCASE,
  S_DOM                      TEXT COLLATE NOCASE,
  QTD_HE_PADRAO              TEXT COLLATE NOCASE,
  CARGO_REGISTRADO           TEXT COLLATE NOCASE,
  TRANSPORTE_DIA             REAL,
  SALARIO_CTPS               REAL,
  SALARIO_REAL               REAL,
  GRAT1                      REAL,
  GRAT2                      REAL,
  GRAT3                      REAL,
  GRAT1_OBS                  TEXT COLLATE NOCASE,
  GRAT2_OBS                  TEXT COLLATE NOCASE,
  GRAT3_OBS                  TEXT COLLATE NOCASE
);
-- The prompt finds a member by password; the register lists by name; the time clock finds by ID.
CREATE INDEX ix_FUNCIONARIOS_SENHA ON FUNCIONARIOS (SENHA, STATUS);
CREATE INDEX ix_FUNCIONARIOS_NOME ON FUNCIONARIOS (NOME_FUNC);
CREATE INDEX ix_FUNCIONARIOS_STATUS ON FUNCIONARIOS (STATUS, LOJA_REGISTRO, NOME_FUNC);
CREATE INDEX ix_FUNCIONARIOS_ID ON FUNCIONARIOS (ID);

-- The installation's salt and cost of the password hashes of this file: one row, made on first use.
CREATE TABLE CHAVE_SENHAS (
  ID       INTEGER PRIMARY KEY CHECK (ID = 1),
  SAL      TEXT NOT NULL,
  OPSLIMIT INTEGER NOT NULL,
  MEMLIMIT INTEGER NOT NULL
);

-- Access flags: column 0 the member's code, columns 1 to 45 the flag of access code 1 to 45. The
-- program addresses the flags by position, so the order of the columns is part of the format.
CREATE TABLE ACESSOS (
  COD_FUNC                       INTEGER NOT NULL,
  REGISTRA_ENTREGA               INTEGER NOT NULL DEFAULT 0,
  ABRE_CAIXA_ENTREGA             INTEGER NOT NULL DEFAULT 0,
  FECHA_CAIXA_ENTREGA            INTEGER NOT NULL DEFAULT 0,
  EDITA_STATUS_ENTREGA           INTEGER NOT NULL DEFAULT 0,
  CANCELA_ENTREGA                INTEGER NOT NULL DEFAULT 0,
  ANTERA_DATA_ENTREGA            INTEGER NOT NULL DEFAULT 0,
  INCLUI_TOSA                    INTEGER NOT NULL DEFAULT 0,
  CHEGA_TOSA                     INTEGER NOT NULL DEFAULT 0,
  ANDAMENTO_TOSA                 INTEGER NOT NULL DEFAULT 0,
  PRONTO_TOSA                    INTEGER NOT NULL DEFAULT 0,
  EMBORA_TOSA                    INTEGER NOT NULL DEFAULT 0,
  PAGO_TOSA                      INTEGER NOT NULL DEFAULT 0,
  LIGOU_TOSA                     INTEGER NOT NULL DEFAULT 0,
  APAGAR_TOSA                    INTEGER NOT NULL DEFAULT 0,
  TROCAR_HORARIO_TOSA            INTEGER NOT NULL DEFAULT 0,
  BUSCAR_TOSA                    INTEGER NOT NULL DEFAULT 0,
  VER_BUSCAR_TOSA                INTEGER NOT NULL DEFAULT 0,
  ALTERAR_TEXTO_TOSA             INTEGER NOT NULL DEFAULT 0,
  INCLUIR_VET                    INTEGER NOT NULL DEFAULT 0,
  EDITAR_VET                     INTEGER NOT NULL DEFAULT 0,
  CANCELAR_VET                   INTEGER NOT NULL DEFAULT 0,
  EMITIR_VALE                    INTEGER NOT NULL DEFAULT 0,
  VISUALIZAR_BLOQUEIO            INTEGER NOT NULL DEFAULT 0,
  INCLUIR_BLOQUEIO               INTEGER NOT NULL DEFAULT 0,
  EXCLUIR_BLOQUEIO               INTEGER NOT NULL DEFAULT 0,
  INCLUIR_FUNCIONARIO            INTEGER NOT NULL DEFAULT 0,
  EDITAR_FUNCIONARIO             INTEGER NOT NULL DEFAULT 0,
  VISUALIZAR_SALARIO_FUNCIONARIO INTEGER NOT NULL DEFAULT 0,
  EXCLUIR_FUNCIONARIO            INTEGER NOT NULL DEFAULT 0,
  EDITAR_PERMISSAO               INTEGER NOT NULL DEFAULT 0,
  CONSULTAR_CHEQUE               INTEGER NOT NULL DEFAULT 0,
  LIBERAR_CHEQUE                 INTEGER NOT NULL DEFAULT 0,
  ALTERAR_SALARIO_FUNCIONARIO    INTEGER NOT NULL DEFAULT 0,
  EDITAR_PERMISSAO_MASTER        INTEGER NOT NULL DEFAULT 0,
  BLOQUEAR_ENTREGAS              INTEGER NOT NULL DEFAULT 0,
  CRIAR_PACOTE                   INTEGER NOT NULL DEFAULT 0,
  REGISTRAR_DOACAO               INTEGER NOT NULL DEFAULT 0,
  OCORRENCIAS_FUNCIONARIO        INTEGER NOT NULL DEFAULT 0,
  GINCANA_PERGUNTAS              INTEGER NOT NULL DEFAULT 0,
  TROCAR_TOSADOR                 INTEGER NOT NULL DEFAULT 0,
  GINCANA_ANALISE                INTEGER NOT NULL DEFAULT 0,
  RELATORIO_ENTREGA              INTEGER NOT NULL DEFAULT 0,
  ALTERAR_DADOS_ENTREGA          INTEGER NOT NULL DEFAULT 0,
  ACESSO_ADM                     INTEGER NOT NULL DEFAULT 0,
  ACESSO_CONTAGEM                INTEGER NOT NULL DEFAULT 0
);
CREATE UNIQUE INDEX ix_ACESSOS_COD_FUNC ON ACESSOS (COD_FUNC);

-- Staff messages, filled from outside; the prompt and the counter read the unread ones that are due.
CREATE TABLE MENSAGENS (
  ID           INTEGER PRIMARY KEY,
  COD_DESTINO  INTEGER,
  NOME_DESTINO TEXT COLLATE NOCASE,
  REMETENTE    TEXT COLLATE NOCASE,
  MENSAGEM     TEXT COLLATE NOCASE,
  DATA_ENVIO   TEXT,
  LIDO         INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX ix_MENSAGENS_DESTINO ON MENSAGENS (COD_DESTINO, LIDO, DATA_ENVIO);
CREATE INDEX ix_MENSAGENS_LIDO ON MENSAGENS (LIDO, DATA_ENVIO, NOME_DESTINO);

-- Audit log: one line per call of GravaLog, appended only.
CREATE TABLE LOG (
  ID             INTEGER PRIMARY KEY,
  DATA           TEXT,
  HORA           TEXT,
  CODIGO_USUARIO INTEGER,
  USUARIO        TEXT COLLATE NOCASE,
  FORM           TEXT COLLATE NOCASE,
  RESTRICAO      INTEGER,
  MEMO           TEXT COLLATE NOCASE,
  ACESSO         TEXT COLLATE NOCASE
);

-- Staff incidents, listed per member newest first.
CREATE TABLE OCORRENCIAS_FUNC (
  ID          INTEGER PRIMARY KEY,
  DATA        TEXT,
  HORA        TEXT,
  COD_FUNC    INTEGER,
  NOME_FUNC   TEXT COLLATE NOCASE,
  TIPO        TEXT COLLATE NOCASE,
  RESPONSAVEL TEXT COLLATE NOCASE,
  MEMO        TEXT COLLATE NOCASE
);
CREATE INDEX ix_OCORRENCIAS_FUNC ON OCORRENCIAS_FUNC (COD_FUNC, DATA, HORA);

-- Phone book, listed by name.
CREATE TABLE ListaTelefonica (
  ID      INTEGER PRIMARY KEY,
  Nome    TEXT COLLATE NOCASE,
  Empresa TEXT COLLATE NOCASE,
  Fone1   TEXT COLLATE NOCASE,
  Fone2   TEXT COLLATE NOCASE,
  Fone3   TEXT COLLATE NOCASE,
  email   TEXT COLLATE NOCASE
);
CREATE INDEX ix_ListaTelefonica_Nome ON ListaTelefonica (Nome);

-- The clinic's status light per store (1 green, 2 yellow, 3 red), written from outside.
CREATE TABLE STATUS_VET (
  ID     INTEGER PRIMARY KEY,
  Loja   TEXT COLLATE NOCASE,
  status INTEGER
);
CREATE INDEX ix_STATUS_VET_Loja ON STATUS_VET (Loja);

-- Time-clock events ("E" entry, "S" exit), appended only.
CREATE TABLE HORARIOS (
  ID        INTEGER PRIMARY KEY,
  COD_FUNC  INTEGER,
  NOME_FUNC TEXT COLLATE NOCASE,
  DATA      TEXT,
  HORA      TEXT,
  OPERACAO  TEXT COLLATE NOCASE
);
