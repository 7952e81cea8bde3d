-- Schema faunoradb2: products, prices, stores, store requests, purchase orders, stock, promotions and
-- the service tables of the program. Re-running this file rebuilds the schema from nothing.
-- Each subsystem appends its own tables below, with the indexes its look-ups need.
DROP DATABASE IF EXISTS faunoradb2;
CREATE DATABASE faunoradb2 CHARACTER SET utf8mb4 COLLATE utf8mb4_general_ci;
USE faunoradb2;
SET SESSION sql_mode = 'NO_ENGINE_SUBSTITUTION';

-- Stores, the distribution centre (NomeLive 'CD') and the head office (99). Filled from outside.
CREATE TABLE nomeLoja (
  idloja      INT NOT NULL,
  numLoja     SMALLINT NOT NULL,
  nomeLoja    VARCHAR(60) NOT NULL DEFAULT '',
  nomeLive    VARCHAR(40) NOT NULL DEFAULT '',
  letraLoja   VARCHAR(1) NOT NULL DEFAULT '',
  numeroLive  VARCHAR(10) NOT NULL DEFAULT '',
  preInaugura INT NOT NULL DEFAULT 0,
  ativo       INT NOT NULL DEFAULT 1,
  cnpj        VARCHAR(20) NOT NULL DEFAULT '',
  DADOS       TEXT,
  PRIMARY KEY (idloja),
  KEY ix_nomeLoja_letra (letraLoja),
  KEY ix_nomeLoja_num (numLoja),
  KEY ix_nomeLoja_nome (nomeLoja)
) ENGINE=InnoDB;

-- The newest program version available (one row).
CREATE TABLE versao (
  Major    INT NOT NULL DEFAULT 0,
  Minor    INT NOT NULL DEFAULT 0,
  Revision INT NOT NULL DEFAULT 0
) ENGINE=InnoDB;

-- Text-message URL templates; ativo = 1 marks the one in use.
CREATE TABLE urlSMS (
  id    INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  url   TEXT NOT NULL,
  ativo INT NOT NULL DEFAULT 0,
  KEY ix_urlSMS_ativo (ativo)
) ENGINE=InnoDB;

-- Geocoding keys; ativo = 1 marks the key in use.
CREATE TABLE apiGoogleKey (
  id     INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  apikey VARCHAR(200) NOT NULL,
  ativo  INT NOT NULL DEFAULT 0,
  KEY ix_apiGoogleKey_ativo (ativo)
) ENGINE=InnoDB;
