-- Schema faunoradb4: customers, pets, the central appointment book, till receipts, online-shop orders,
-- campaigns, coupons, text messages, service payments and till operators. Re-running this file
-- rebuilds the schema from nothing. Each subsystem appends its own tables below.
DROP DATABASE IF EXISTS faunoradb4;
CREATE DATABASE faunoradb4 CHARACTER SET utf8mb4 COLLATE utf8mb4_general_ci;
USE faunoradb4;
SET SESSION sql_mode = 'NO_ENGINE_SUBSTITUTION';

-- The central breed list (maintained outside the program); pets keep their breed by name.
CREATE TABLE pet_racas (
  idraca INT NOT NULL AUTO_INCREMENT,
  raca   VARCHAR(60) NOT NULL DEFAULT '',
  tipo   VARCHAR(20) NOT NULL DEFAULT '',
  PRIMARY KEY (idraca),
  KEY ix_pet_racas_raca (raca),
  KEY ix_pet_racas_tipo (tipo, raca)
) ENGINE=InnoDB;

-- Text-message campaigns and their stock of pre-generated coupon codes (kiosk greetings, automatic
-- campaigns, grooming messages; redeemed at the counter and with service payments).
CREATE TABLE campanha (
  idcampanha    INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  TipoCampanha  VARCHAR(60) NOT NULL DEFAULT '',
  mensagem      TEXT,
  MsgExibe      TEXT,
  datainicio    DATE,
  datafinal     DATE,
  loja          VARCHAR(200) NOT NULL DEFAULT '999',
  ativo         INT NOT NULL DEFAULT 0,
  KEY ix_campanha_ativo_datas (ativo, datafinal, datainicio)
) ENGINE=InnoDB;
CREATE TABLE cupons (
  cupom          VARCHAR(40) NOT NULL,
  idcampanha     INT NOT NULL,
  enviado        INT NOT NULL DEFAULT 0,
  cpf            VARCHAR(40),
  utilizado      INT NOT NULL DEFAULT 0,
  cpf_utilizado  VARCHAR(20),
  lojautilizado  INT,
  dataUtilizado  DATETIME,
  Validade       DATE,
  VALOR          DECIMAL(12,2) NOT NULL DEFAULT 0,
  TIPO           VARCHAR(30) NOT NULL DEFAULT '',
  TEXTO          VARCHAR(255) NOT NULL DEFAULT '',
  PRIMARY KEY (cupom),
  KEY ix_cupons_estoque (idcampanha, enviado),
  KEY ix_cupons_cpf (cpf)
) ENGINE=InnoDB;

-- Stores as the store menus and the grooming and clinic choosers list them (one row per store and
-- the head office, idServico = nomeLoja.numLoja). Filled from outside.
CREATE TABLE relacaoLojaServico (
  idServico     SMALLINT NOT NULL,
  NomeLoja      VARCHAR(60) NOT NULL DEFAULT '',
  NomeLive      VARCHAR(40) NOT NULL DEFAULT '',
  IdLive        INT NOT NULL DEFAULT 0,
  Tosa          INT NOT NULL DEFAULT -1,
  vet           INT NOT NULL DEFAULT -1,
  Ativo         INT NOT NULL DEFAULT 1,
  email         VARCHAR(120) NOT NULL DEFAULT '',
  Latitude      DOUBLE NULL,
  Longitude     DOUBLE NULL,
  RaioEcommerce DOUBLE NOT NULL DEFAULT 0,
  PRIMARY KEY (idServico),
  KEY ix_relacaoLojaServico_nomeLoja (NomeLoja, Ativo),
  KEY ix_relacaoLojaServico_nomeLive (NomeLive),
  KEY ix_relacaoLojaServico_idLive (IdLive)
) ENGINE=InnoDB;

-- ===== Grooming book and packages =====

-- The services the chain offers (grooming price table, central appointment book).
CREATE TABLE servicosDisponiveis (
  idServico        INT NOT NULL,
  servico          VARCHAR(60) NOT NULL DEFAULT '',
  nomeReduzido     VARCHAR(20) NOT NULL DEFAULT '',
  servicoPrincipal INT NOT NULL DEFAULT 0,
  PRIMARY KEY (idServico),
  KEY ix_servicosDisponiveis_servico (servico)
) ENGINE=InnoDB;

-- The grooming price of one breed for one service: PRECO from Thursday to Sunday, preco_promo from
-- Monday to Wednesday. The same for every store; filled from outside.
CREATE TABLE tabelaPreco (
  idraca      INT NOT NULL,
  idservico   INT NOT NULL,
  PRECO       DECIMAL(10,2) NULL,
  preco_promo DECIMAL(10,2) NULL,
  ativo       INT NOT NULL DEFAULT 1,
  PRIMARY KEY (idraca, idservico),
  KEY ix_tabelaPreco_ativo (ativo, idservico)
) ENGINE=InnoDB;

-- ===== Service payments =====

-- One payment of one service bill by one payment type (CREDITO, DEBITO, CHEQUE, DINHEIRO, VALE),
-- open (baixado 0) until the employee named in funcionario closes it at the service cash closing.
CREATE TABLE recebimentoAntigo (
  idrecebimento INT NOT NULL AUTO_INCREMENT,
  loja          INT NOT NULL DEFAULT 0,
  funcionario   VARCHAR(80) NOT NULL DEFAULT '',
  valor         DECIMAL(12,2) NOT NULL DEFAULT 0,
  tipo          VARCHAR(20) NOT NULL DEFAULT '',
  baixado       INT NOT NULL DEFAULT 0,
  responsavel   VARCHAR(80) NOT NULL DEFAULT '',
  obs           TEXT,
  codigoFinal   VARCHAR(20) NOT NULL DEFAULT '',
  Autorizacao   VARCHAR(40) NOT NULL DEFAULT '',
  TIPOSERVICO   VARCHAR(30) NOT NULL DEFAULT '',
  data          DATETIME NOT NULL DEFAULT CURRENT_TIMESTAMP,
  PRIMARY KEY (idrecebimento),
  KEY ix_recebimentoAntigo_funcionario (baixado, funcionario, data),
  KEY ix_recebimentoAntigo_loja (baixado, loja, data)
) ENGINE=InnoDB;

-- ===== Central appointment book =====

-- ===== Veterinary clinic =====

-- ===== Product catalogue and prices =====

-- ===== Promotions and text messages =====

-- ===== Shelf labels =====

-- ===== Purchase orders =====

-- ===== Customer kiosk =====
