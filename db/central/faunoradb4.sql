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
