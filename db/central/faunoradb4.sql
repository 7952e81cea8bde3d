-- Schema faunoradb4: customers, pets, the central appointment book, till receipts, online-shop orders,
-- campaigns, coupons, text messages, service payments and till operators. Re-running this file
-- rebuilds the schema from nothing. Each subsystem appends its own tables below.
DROP DATABASE IF EXISTS faunoradb4;
CREATE DATABASE faunoradb4 CHARACTER SET utf8mb4 COLLATE utf8mb4_general_ci;
USE faunoradb4;
SET SESSION sql_mode = 'STRICT_TRANS_TABLES,NO_ENGINE_SUBSTITUTION';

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
  chaveEnvio     VARCHAR(40) NULL,                -- the claim that marked it sent (made before its first try)
  chaveUso       VARCHAR(40) NULL,                -- the service payment that used it (made before its first try)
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
  -- The payment's row made before its first try: a second write of it, or the replay of its
  -- contingency copy, finds it and books nothing.
  chaveRecebimento VARCHAR(64) NULL,
  PRIMARY KEY (idrecebimento),
  UNIQUE KEY ux_recebimentoAntigo_chave (chaveRecebimento),
  KEY ix_recebimentoAntigo_funcionario (baixado, funcionario, data),
  KEY ix_recebimentoAntigo_loja (baixado, loja, data)
) ENGINE=InnoDB;

-- ===== Central appointment book =====

-- Customers and their registered pets: the chain's customer record, one row per CPF (the kiosk's
-- sign-up and the online-shop import upsert by it; the appointment book finds a customer by phone and
-- names a booked pet). A pet belongs to the customer whose cpf it carries. A row waits for the ERP
-- connector while DataModificacao >= DataSincronia; a new row waits from the start.
CREATE TABLE clientes (
  idcliente   INT NOT NULL AUTO_INCREMENT,
  codigo      BIGINT NULL,                     -- the online-shop order that first brought the customer
  nome        VARCHAR(120) NOT NULL DEFAULT '',
  cpf         VARCHAR(14) NOT NULL DEFAULT '',
  rg          VARCHAR(20) NULL,
  datanascimento DATE NULL,                    -- '2000-01-01' when not known
  sexo        TINYINT NULL,                    -- 0 male, 1 female
  status      INT NULL,
  endereco    VARCHAR(160) NOT NULL DEFAULT '',
  numero_end  VARCHAR(20) NOT NULL DEFAULT '',
  end_complemento VARCHAR(120) NULL,
  bairro      VARCHAR(80) NOT NULL DEFAULT '',
  uf          VARCHAR(2) NOT NULL DEFAULT '',
  cidade_ibge VARCHAR(7) NULL,                 -- cidades_ibge.idIBGE; '0' or NULL when not known
  contato     VARCHAR(120) NOT NULL DEFAULT '',
  -- The other phone may be missing (NULL); the mobile '00' + '900000000' stands for none. Phones are
  -- 8 or 9 digits, but the online-shop import writes them as the platform does ('99999-9999'): the
  -- batch robot's customer upkeep takes the dash out afterwards.
  ddd         VARCHAR(2) NULL,
  telefone    VARCHAR(10) NULL,
  tel_complemento VARCHAR(20) NOT NULL DEFAULT '',
  ddd_celular VARCHAR(2) NOT NULL DEFAULT '',
  celular     VARCHAR(10) NOT NULL DEFAULT '',
  email       VARCHAR(120) NULL,
  tipoclassificador VARCHAR(40) NULL,          -- 'CLIENTE FIDELIDADE'
  classificador VARCHAR(20) NULL,              -- the charity code, 'UPA' by default
  -- The customer map's position (texts of decimal degrees; '-' in longitude when not found).
  latitude    VARCHAR(30) NOT NULL DEFAULT '',
  longitude   VARCHAR(30) NOT NULL DEFAULT '',
  -- Read by the text-message campaigns: postal code (its start), city, and the last purchase
  -- ('0000-00-00' for none).
  cep          VARCHAR(9) NULL,
  cidade       VARCHAR(80) NOT NULL DEFAULT '',
  ultimaCompra DATE NOT NULL DEFAULT '0000-00-00',
  ultimaLoja   VARCHAR(40) NOT NULL DEFAULT '',  -- 'ECOMMERCE' for the online shop
  datainclusao DATETIME NULL,                    -- the kiosk sign-up
  DataModificacao DATETIME NOT NULL DEFAULT CURRENT_TIMESTAMP,
  DataSincronia   DATETIME NOT NULL DEFAULT '2000-01-01 00:00:00',
  usuario     VARCHAR(60) NOT NULL DEFAULT '',   -- the staff label when the kiosk wrote the row
  loja        INT NULL,                          -- the store that wrote the row; 17 the online shop
  PRIMARY KEY (idcliente),
  UNIQUE KEY ix_clientes_cpf (cpf),
  KEY ix_clientes_telefone (ddd, telefone),
  KEY ix_clientes_celular (ddd_celular, celular),
  KEY ix_clientes_email (email),
  KEY ix_clientes_ultimaCompra (ultimaCompra),
  KEY ix_clientes_sincronia (DataSincronia)
) ENGINE=InnoDB;
CREATE TABLE pet_cadastro (
  idpet_cadastro INT NOT NULL AUTO_INCREMENT,
  nome           VARCHAR(60) NOT NULL DEFAULT '',
  raca           VARCHAR(60) NOT NULL DEFAULT '',
  cpf_cliente    VARCHAR(14) NOT NULL DEFAULT '', -- the owner's 11 digits, as clientes.cpf (a text: leading zeros stay)
  enabled        INT NOT NULL DEFAULT 1,
  -- What the kiosk's sign-up records of a pet: its kind (CACHORRO, GATO, PASSARINHO, PEIXE, ROEDOR,
  -- REPTIL), its approximate birth date and when it was registered.
  tipo           VARCHAR(20) NOT NULL DEFAULT '',
  nascimento     DATE NULL,
  data_cadastro  DATETIME NULL,
  PRIMARY KEY (idpet_cadastro),
  KEY ix_pet_cadastro_cliente (cpf_cliente, enabled)
) ENGINE=InnoDB;

-- Where, by whom and when services can be booked: stores (idempresa 1 = this chain, statusloja 1 =
-- open for bookings), their professionals and the services each performs, the professionals' agendas
-- (Coluna 1 to 6 = the column of the day grid) and the services each accepts, the bookable times of
-- day, and the times an agenda is blocked (data '0000-00-00' = every date, DiaSemana as DAYNAME gives
-- it, idservico 0 = every service). Filled from outside.
CREATE TABLE lojas (
  idloja       INT NOT NULL,
  nomeFantasia VARCHAR(60) NOT NULL DEFAULT '',
  idempresa    INT NOT NULL DEFAULT 1,
  statusloja   INT NOT NULL DEFAULT 1,
  PRIMARY KEY (idloja),
  KEY ix_lojas_lista (idempresa, statusloja, nomeFantasia)
) ENGINE=InnoDB;
CREATE TABLE profissionais (
  idprofissional   INT NOT NULL,
  nomeProfissional VARCHAR(60) NOT NULL DEFAULT '',
  idloja           INT NOT NULL DEFAULT 0,
  PRIMARY KEY (idprofissional),
  KEY ix_profissionais_loja (idloja, nomeProfissional)
) ENGINE=InnoDB;
CREATE TABLE profissional_servico (
  idprofissional INT NOT NULL,
  idservico      INT NOT NULL,
  PRIMARY KEY (idprofissional, idservico)
) ENGINE=InnoDB;
CREATE TABLE agendas (
  idagenda       INT NOT NULL,
  idProfissional INT NOT NULL,
  idLoja         INT NOT NULL,
  Coluna         INT NOT NULL DEFAULT 0,
  Nome           VARCHAR(40) NOT NULL DEFAULT '',
  PRIMARY KEY (idagenda),
  KEY ix_agendas_profissional (idProfissional, idLoja)
) ENGINE=InnoDB;
CREATE TABLE agenda_servico (
  idagenda  INT NOT NULL,
  idservico INT NOT NULL,
  PRIMARY KEY (idagenda, idservico),
  KEY ix_agenda_servico_servico (idservico, idagenda)
) ENGINE=InnoDB;
CREATE TABLE horarios (
  hora TIME NOT NULL,
  PRIMARY KEY (hora)
) ENGINE=InnoDB;
CREATE TABLE restricaoHora (
  idrestricao    INT NOT NULL AUTO_INCREMENT,
  idagenda       INT NOT NULL,
  idprofissional INT NOT NULL,
  hora           TIME NOT NULL,
  data           DATE NOT NULL DEFAULT '0000-00-00',
  DiaSemana      VARCHAR(12) NOT NULL DEFAULT '',
  idservico      INT NOT NULL DEFAULT 0,
  PRIMARY KEY (idrestricao),
  KEY ix_restricaoHora_agenda (idagenda, idprofissional, hora)
) ENGINE=InnoDB;

-- One appointment of one pet for one service with one professional, on one agenda, day and time;
-- status 0 booked, 1 arrived, 2 in progress, 3 ready, 4 left, each step stamping its time. Other
-- channels write rows too and may leave the pet, customer, contact, phone and breed empty. The
-- unique key evitaDuplicar is the only guard against booking one slot twice: the booking screen
-- knows the refusal by its name.
CREATE TABLE agendamentos (
  idAgendamento     INT NOT NULL AUTO_INCREMENT,
  idLoja            INT NULL,
  idProfissional    INT NULL,
  idAgenda          INT NULL,
  Data              DATE NULL,
  Hora              TIME NULL,
  idServico         INT NULL,
  idpet_Cadastro    INT NULL DEFAULT 0,
  idCliente         INT NULL DEFAULT 0,
  OrigemAgendamento VARCHAR(30) NULL,
  status            INT NOT NULL DEFAULT 0,
  cliente           VARCHAR(80) NULL,
  idracas           INT NULL,
  nome              VARCHAR(60) NULL,
  fone              VARCHAR(20) NULL,
  Fone2             VARCHAR(20) NULL,
  dataChegada       DATETIME NULL,
  dataInicio        DATETIME NULL,
  dataFim           DATETIME NULL,
  dataEmbora        DATETIME NULL,
  -- The booking wizard's key for a new booking, made before its first try: a try whose answer was lost
  -- and the next one write one row (NULL for rows written otherwise).
  chaveGravacao     CHAR(32) NULL,
  PRIMARY KEY (idAgendamento),
  UNIQUE KEY evitaDuplicar (idAgenda, Data, Hora),
  UNIQUE KEY ux_agendamentos_gravacao (chaveGravacao),
  KEY ix_agendamentos_dia (idProfissional, Data, idAgenda, Hora),
  KEY ix_agendamentos_fone (fone),
  KEY ix_agendamentos_fone2 (Fone2)
) ENGINE=InnoDB;

-- The services actually performed on an appointment, with their value; pago 0 = not paid. The launch
-- gives no store or professional, hence text columns that take the empty text.
CREATE TABLE servicosRealizados (
  idservicosRealizados INT NOT NULL AUTO_INCREMENT,
  idAgendamento        INT NOT NULL,
  IdLoja               VARCHAR(10) NOT NULL DEFAULT '',
  idProfissional       VARCHAR(10) NOT NULL DEFAULT '',
  idServico            INT NOT NULL,
  valor                DECIMAL(12,2) NOT NULL DEFAULT 0,
  pago                 INT NOT NULL DEFAULT 0,
  -- The launch's key, made before its first try: a launch whose answer was lost and the next try of
  -- the same line write one row (NULL for rows written otherwise).
  chaveGravacao        CHAR(32) NULL,
  PRIMARY KEY (idservicosRealizados),
  UNIQUE KEY ux_servicosRealizados_gravacao (chaveGravacao),
  KEY ix_servicosRealizados_agendamento (idAgendamento)
) ENGINE=InnoDB;

-- ===== Veterinary clinic =====

-- ===== Product catalogue and prices =====

-- One percentage offered for a discount type, and the campaign whose coupons serve it (filled
-- outside the program); JUSTIFICATIVA marks line breaks with the two characters "\n".
CREATE TABLE descontoTipo (
  iddescontoTipo INT NOT NULL AUTO_INCREMENT,
  tipo           VARCHAR(60) NOT NULL,
  PORCENTAGEM    VARCHAR(10) NOT NULL,
  JUSTIFICATIVA  TEXT NULL,
  idcampanha     INT NOT NULL,
  PRIMARY KEY (iddescontoTipo),
  KEY ix_descontoTipo_tipo (tipo, PORCENTAGEM)
) ENGINE=InnoDB;

-- One granted discount request with the coupon handed out for it and, once registered, the number
-- of the till receipt.
CREATE TABLE descontoLog (
  idDesconto    INT NOT NULL AUTO_INCREMENT,
  tipo          VARCHAR(60) NOT NULL DEFAULT '',
  desconto      VARCHAR(10) NOT NULL DEFAULT '',
  justificativa TEXT NULL,
  codigo        VARCHAR(20) NOT NULL DEFAULT '',
  lote          VARCHAR(40) NOT NULL DEFAULT '',
  vencimento    DATE NULL,
  loja          VARCHAR(60) NOT NULL DEFAULT '',
  funcionario   VARCHAR(60) NOT NULL DEFAULT '',
  data          DATETIME NULL,
  descricao     VARCHAR(120) NOT NULL DEFAULT '',
  cupom         VARCHAR(40) NOT NULL DEFAULT '',
  CPF           VARCHAR(20) NOT NULL DEFAULT '',
  cupomFiscal   VARCHAR(20) NULL,
  -- The request's key, made before its first try: a try whose answer was lost, tried again, finds
  -- the code it was given instead of claiming another.
  chaveSolicitacao VARCHAR(40) NULL,
  PRIMARY KEY (idDesconto),
  UNIQUE KEY ux_descontoLog_chave (chaveSolicitacao),
  KEY ix_descontoLog_cupom (cupom),
  KEY ix_descontoLog_data (data)
) ENGINE=InnoDB;

-- One sale receipt (NumeroLoja = relacaoLojaServico.IdLive); situacao 'A' = valid, any other value
-- keeps it out of every sales figure. Written by the tills' connector and, for online-shop orders
-- (DescricaoTipoDocumento 'ECOMMERCE', Numero = eCommercePedido.codigo), by the order import.
CREATE TABLE cupomFiscal (
  idcupomFiscal BIGINT NOT NULL AUTO_INCREMENT,
  NumeroLoja    INT NOT NULL,
  DataHora      DATETIME NOT NULL,
  DataHoraServidor DATETIME NULL,
  situacao      CHAR(1) NOT NULL DEFAULT 'A',
  Numero        VARCHAR(40) NULL,                -- the receipt's number at the till; the order code online
  Observacao    VARCHAR(255) NULL,
  QuantidadeItens INT NULL,
  DescricaoTipoDocumento VARCHAR(40) NULL,
  DescricaoTipoOperacao  VARCHAR(60) NULL,
  ValorBruto    DECIMAL(12,2) NULL,
  ValorFrete    DECIMAL(12,2) NULL,
  ValorLiquido  DECIMAL(12,2) NULL,
  ValorTotal    DECIMAL(12,2) NULL,
  CodigoLoja    VARCHAR(14) NULL,                -- the issuing firm's CNPJ
  CPFCliente    VARCHAR(14) NOT NULL DEFAULT '', -- the customer named on the receipt; '' for none
  NumeroPDV     VARCHAR(10) NULL,
  ChaveNFCe     VARCHAR(44) NULL,
  -- The order code of an online receipt, NULL on the tills' receipts: one receipt per online order,
  -- however many imports run at once.
  NumeroEcommerce VARCHAR(40) AS (IF(DescricaoTipoDocumento = 'ECOMMERCE', Numero, NULL)) PERSISTENT,
  PRIMARY KEY (idcupomFiscal),
  KEY ix_cupomFiscal_data (DataHora),
  KEY ix_cupomFiscal_loja_data (NumeroLoja, DataHora),
  KEY ix_cupomFiscal_numero (Numero, DescricaoTipoDocumento),
  UNIQUE KEY ix_cupomFiscal_ecommerce (NumeroEcommerce)
) ENGINE=InnoDB;

-- One line of a receipt. A repeated online line (numeroItem 1 on every line of an order) hits the
-- unique key and only takes its new Observacao; till lines carry their own line numbers.
CREATE TABLE cupomFiscalItens (
  idcupomFiscalItens BIGINT NOT NULL AUTO_INCREMENT,
  idcupomFiscal      BIGINT NOT NULL,
  CodigoAlternativo  VARCHAR(20) NULL,           -- the product's barcode
  CodigoProduto      INT NOT NULL,
  DescricaoTipoOperacao VARCHAR(40) NULL,        -- 'ECOMMERCE' on online lines
  IdentificacaoVendedor VARCHAR(14) NULL,        -- the salesperson's CPF (operadorPDV.cpf)
  numeroItem         INT NULL,
  Observacao         VARCHAR(255) NULL,
  Quantidade         DECIMAL(12,3) NOT NULL DEFAULT 0,
  ValorUnitario      DECIMAL(12,2) NULL,
  ValorTotalBruto    DECIMAL(12,2) NULL,
  ValorTotalLiquido  DECIMAL(12,2) NULL,
  ValorUnitarioBruto DECIMAL(12,2) NULL,
  ValorUnitarioLiquido DECIMAL(12,2) NULL,
  PRIMARY KEY (idcupomFiscalItens),
  UNIQUE KEY ux_cupomFiscalItens_linha (idcupomFiscal, CodigoProduto, numeroItem),
  KEY ix_cupomFiscalItens_produto (CodigoProduto, idcupomFiscal),
  KEY ix_cupomFiscalItens_vendedor (IdentificacaoVendedor)
) ENGINE=InnoDB;

-- The rows a till receipt has besides its lines, written only by the tills' connector: discounts,
-- payments, cancelled lines, line discounts and taxes. An online receipt has none.
CREATE TABLE cupomFiscalDesconto (
  idcupomFiscalDesconto BIGINT NOT NULL AUTO_INCREMENT,
  idcupomFiscal  BIGINT NOT NULL,
  Descricao      VARCHAR(120) NULL,
  Valor          DECIMAL(12,2) NULL,
  PRIMARY KEY (idcupomFiscalDesconto),
  KEY ix_cupomFiscalDesconto_cupom (idcupomFiscal)
) ENGINE=InnoDB;
CREATE TABLE cupomFiscalFormaPagamento (
  idcupomFiscalFormaPagamento BIGINT NOT NULL AUTO_INCREMENT,
  idcupomFiscal  BIGINT NOT NULL,
  DescricaoFormaPagamento VARCHAR(60) NULL,      -- '9 - VALE TROCA' is the exchange voucher
  ValorPagamento DECIMAL(12,2) NULL,
  PRIMARY KEY (idcupomFiscalFormaPagamento),
  KEY ix_cupomFiscalFormaPagamento_cupom (idcupomFiscal)
) ENGINE=InnoDB;
CREATE TABLE cupomFiscalItensCancelados (
  idcupomFiscalItensCancelados BIGINT NOT NULL AUTO_INCREMENT,
  idcupomFiscal  BIGINT NOT NULL,
  CodigoProduto  INT NULL,
  Quantidade     DECIMAL(12,3) NULL,
  ValorTotal     DECIMAL(12,2) NULL,
  PRIMARY KEY (idcupomFiscalItensCancelados),
  KEY ix_cupomFiscalItensCancelados_cupom (idcupomFiscal)
) ENGINE=InnoDB;
CREATE TABLE cupomFiscalItensDesconto (
  idcupomFiscalItensDesconto BIGINT NOT NULL AUTO_INCREMENT,
  idcupomFiscal  BIGINT NOT NULL,
  numeroItem     INT NULL,
  Descricao      VARCHAR(120) NULL,
  Valor          DECIMAL(12,2) NULL,
  PRIMARY KEY (idcupomFiscalItensDesconto),
  KEY ix_cupomFiscalItensDesconto_cupom (idcupomFiscal)
) ENGINE=InnoDB;
CREATE TABLE cupomFiscalTributo (
  idcupomFiscalTributo BIGINT NOT NULL AUTO_INCREMENT,
  idcupomFiscal  BIGINT NOT NULL,
  numeroItem     INT NULL,
  Tributo        VARCHAR(40) NULL,
  Aliquota       DECIMAL(8,4) NULL,
  Valor          DECIMAL(12,2) NULL,
  PRIMARY KEY (idcupomFiscalTributo),
  KEY ix_cupomFiscalTributo_cupom (idcupomFiscal)
) ENGINE=InnoDB;

-- ===== Management reports =====

-- The chain's sales-goal campaigns (filled outside the program) and the products each one counts, by
-- their code on the receipt lines. The goal ranking reads the campaigns that cover yesterday.
CREATE TABLE metas (
  idMeta        INT NOT NULL AUTO_INCREMENT,
  NomeCampanha  VARCHAR(120) NOT NULL DEFAULT '',
  dataInicio    DATETIME NOT NULL,
  DataFinal     DATETIME NOT NULL,
  PRIMARY KEY (idMeta),
  KEY ix_metas_periodo (dataInicio, DataFinal)
) ENGINE=InnoDB;
CREATE TABLE metasItens (
  idMeta        INT NOT NULL,
  codigo        INT NOT NULL,
  PRIMARY KEY (idMeta, codigo),
  KEY ix_metasItens_codigo (codigo)
) ENGINE=InnoDB;

-- ===== Promotions and text messages =====

-- One message of a text-message campaign: logged once it went (or may have gone) when the campaign
-- screen sends it, or with the whole list when the campaign is prepared to be sent from elsewhere:
-- the number, the promotion code and its campaign (the code's first three characters), the message
-- and the moment asked for ("2001-01-01 00:00" for at once).
CREATE TABLE smsEnviado (
  idsmsEnviado INT NOT NULL AUTO_INCREMENT,
  Celular      VARCHAR(20) NOT NULL DEFAULT '',
  CPF          VARCHAR(14) NOT NULL DEFAULT '',
  idCampanha   VARCHAR(10) NOT NULL DEFAULT '',
  cupom        VARCHAR(40) NOT NULL DEFAULT '',
  SMS          TEXT NOT NULL,
  Data         DATETIME NULL,
  PRIMARY KEY (idsmsEnviado),
  KEY ix_smsEnviado_celular (Celular),
  KEY ix_smsEnviado_cupom (cupom)
) ENGINE=InnoDB;

-- Text messages received from customers (written by the inbound feed): the keyword auto-reply answers
-- the unread ones (lida 0) newest first and marks them with the reply text as stored.
CREATE TABLE smsRecebido (
  idsmsRecebido INT NOT NULL AUTO_INCREMENT,
  telefone      VARCHAR(20) NOT NULL DEFAULT '',
  mensagem      VARCHAR(1000) NOT NULL DEFAULT '',
  data          DATETIME NULL,
  lida          INT NOT NULL DEFAULT 0, -- 0 unread, 1 answered, 2 answered but not confirmed: from the claim of a reply until the gateway answers, and for good when it did not
  resposta      TEXT NULL,
  envioIniciado DATETIME NULL,          -- when the reply of lida 2 was handed to the gateway
  PRIMARY KEY (idsmsRecebido),
  KEY ix_smsRecebido_naoLidas (lida, data)
) ENGINE=InnoDB;

-- Keywords of the auto-reply and their replies ("xxx.xxx.xxx-x" in a reply hands out a coupon of
-- campaign idsmsPalavraChave). Kept outside the program.
CREATE TABLE smsPalavraChave (
  idsmsPalavraChave INT NOT NULL AUTO_INCREMENT,
  palavraChave      VARCHAR(60) NULL,
  RESPOSTA          VARCHAR(1000) NOT NULL DEFAULT '',
  PRIMARY KEY (idsmsPalavraChave)
) ENGINE=InnoDB;

-- Automatic campaigns: a message with a coupon of campaign idcampanhaCupom, intervaloDias after a
-- purchase listed by the database's view vw_campanhaAutomatica; quantidade counts down the messages
-- scheduled. Kept outside the program.
CREATE TABLE campanhaAutomatica (
  idcampanhaAutomatica INT NOT NULL AUTO_INCREMENT,
  descricao            VARCHAR(120) NOT NULL DEFAULT '',
  idcampanhaCupom      INT NOT NULL DEFAULT 0,
  intervaloDias        INT NOT NULL DEFAULT 0,
  SMS                  VARCHAR(1000) NOT NULL DEFAULT '',
  quantidade           INT NOT NULL DEFAULT 0,
  ativo                INT NOT NULL DEFAULT 1,
  PRIMARY KEY (idcampanhaAutomatica)
) ENGINE=InnoDB;

-- Row 1: the receipt up to which the automatic campaigns handled every purchase, for the view to list
-- the receipts after it; it passes a receipt only with the receipt's last campaign.
CREATE TABLE campanhaAutomaticaConfig (
  idConfig            INT NOT NULL,
  ultimoIdCupomFiscal BIGINT NOT NULL DEFAULT 0,
  PRIMARY KEY (idConfig)
) ENGINE=InnoDB;

-- The purchases the automatic campaigns handled, one row per receipt and campaign, written with the
-- purchase's message (or its move, or nothing for want of a coupon): each is handled once, whatever
-- stops a run.
CREATE TABLE campanhaAutomaticaCompra (
  idCupomFiscal        BIGINT NOT NULL,
  idcampanhaAutomatica INT NOT NULL,
  PRIMARY KEY (idCupomFiscal, idcampanhaAutomatica)
) ENGINE=InnoDB;

-- The messages the automatic campaigns scheduled: at most one waiting (enviado 0) per campaign and
-- phone; "|" in SMS stands for a line break.
CREATE TABLE agendaSMS (
  idAgendaSMS          INT NOT NULL AUTO_INCREMENT,
  dataEnvio            DATETIME NULL,
  idCampanhaAutomatica INT NOT NULL DEFAULT 0,
  celular              VARCHAR(20) NOT NULL DEFAULT '',
  SMS                  VARCHAR(1000) NOT NULL DEFAULT '',
  enviado              INT NOT NULL DEFAULT 0,
  resposta             VARCHAR(255) NOT NULL DEFAULT '', -- "NAO CONFIRMADO: envio iniciado em ..." from the claim until the gateway answers, and "NAO CONFIRMADO: ..." for good when it may have taken it
  PRIMARY KEY (idAgendaSMS),
  KEY ix_agendaSMS_aguardando (idCampanhaAutomatica, celular, enviado),
  KEY ix_agendaSMS_devidas (enviado, dataEnvio),
  KEY ix_agendaSMS_resposta (enviado, resposta)
) ENGINE=InnoDB;

-- Loyalty enrolments: a customer (CPF) and a product (barcode) with a goal in units, an end date and
-- the text of the purchase message; comprasRealizadas counts the units bought. Made outside the program.
CREATE TABLE fidelidadeAdesao (
  idFidelidadeAdesao INT NOT NULL AUTO_INCREMENT,
  cpf                VARCHAR(14) NOT NULL DEFAULT '',
  codbarra           VARCHAR(20) NOT NULL DEFAULT '',
  apelido            VARCHAR(60) NOT NULL DEFAULT '',
  obetivoQtd         INT NOT NULL DEFAULT 0,
  comprasRealizadas  DECIMAL(12,3) NOT NULL DEFAULT 0,
  dataAdesao         DATE NULL,
  dataTermino        DATE NULL,
  smsCompra          VARCHAR(1000) NULL,
  PRIMARY KEY (idFidelidadeAdesao),
  KEY ix_fidelidadeAdesao_cliente (cpf, codbarra)
) ENGINE=InnoDB;

-- The purchase lines the loyalty messages counted, each once (its receipt line and enrolment); SMS_ENVIADO
-- 1 once the line's message went, 0 when the gateway refused it, 2 from the count until the gateway
-- answers and for good when it did not answer in time (not confirmed: it may have gone, and is never
-- sent again). The phone, the text and the moment of the line's message are kept with it, so that
-- each later run can name the messages left not confirmed.
CREATE TABLE fidelidadeCompras (
  idfidelidadeCompras INT NOT NULL AUTO_INCREMENT,
  idCupomFiscal       BIGINT NOT NULL DEFAULT 0,
  idCupomFiscalItens  BIGINT NULL,             -- the receipt line counted (cupomFiscalItens)
  idFidelidadeAdesao  INT NULL,                -- the enrolment it counted for
  nomeLive            VARCHAR(40) NOT NULL DEFAULT '',
  numeroCupom         VARCHAR(40) NULL,        -- the receipt's Numero
  idProduto           VARCHAR(20) NOT NULL DEFAULT '',
  idCPF               VARCHAR(14) NOT NULL DEFAULT '',
  DataRegistro        DATETIME NULL,
  SMS_ENVIADO         INT NOT NULL DEFAULT 0,
  celular             VARCHAR(20) NULL,        -- the number the line's message went to
  SMS                 TEXT NULL,               -- the line's message as handed to the gateway
  envioIniciado       DATETIME NULL,           -- when it was counted and its message handed over
  PRIMARY KEY (idfidelidadeCompras),
  KEY ix_fidelidadeCompras_cupom (idCupomFiscal),
  KEY ix_fidelidadeCompras_sms (SMS_ENVIADO),
  UNIQUE KEY ux_fidelidadeCompras_linha (idCupomFiscal, idCupomFiscalItens, idFidelidadeAdesao)
) ENGINE=InnoDB;

-- Row 1: the receipt up to which the loyalty messages counted every line, for the purchase view to
-- list the receipts after it; it passes a receipt only with the receipt's last line.
CREATE TABLE fidelidadeConfig (
  idConfig            INT NOT NULL,
  ultimoIdCupomFiscal BIGINT NOT NULL DEFAULT 0,
  PRIMARY KEY (idConfig)
) ENGINE=InnoDB;

-- ===== Online-shop orders =====

-- One online-shop order, imported from the shop platform's workbook (the platform's columns, its
-- state passo, the geocoded delivery address), with the chain's own state passoPET ('NOVO', 'ACEITO',
-- 'ENVIADO') and the store that serves it (CodigoLojaResponsavel = relacaoLojaServico.idServico, '17'
-- the online shop). The delivery label reads it by code; the store order list by state and store.
CREATE TABLE eCommercePedido (
  tipo               VARCHAR(40) NULL,
  codigo             VARCHAR(40) NOT NULL,
  codigoMarketplace  VARCHAR(60) NULL,
  passo              VARCHAR(60) NULL,
  Nome               VARCHAR(120) NULL,
  codigoCliente      VARCHAR(40) NULL,
  metodoPagamento    VARCHAR(60) NULL,
  mensagemDeStatus   VARCHAR(255) NULL,
  dataPedido         DATE NULL,
  usouCupom          VARCHAR(10) NULL,
  codigoCupom        VARCHAR(60) NULL,
  dataEntrega        DATE NULL,
  email              VARCHAR(120) NULL,
  nomeDestinatario   VARCHAR(120) NULL,
  endereco           VARCHAR(160) NULL,
  numeroEndereco     VARCHAR(20) NULL,
  bairro             VARCHAR(80) NULL,
  cidade             VARCHAR(80) NULL,
  estado             VARCHAR(2) NULL,
  cep                VARCHAR(10) NULL,
  pais               VARCHAR(40) NULL,
  complementoEndereco VARCHAR(120) NULL,
  dddTelefone        VARCHAR(4) NULL,
  telefone           VARCHAR(20) NULL,
  transportadora     VARCHAR(80) NULL,
  retiradaLoja       VARCHAR(120) NULL,
  subtotal           DECIMAL(12,2) NULL,
  descontoaVista     DECIMAL(12,2) NULL,
  valorFrete         DECIMAL(12,2) NULL,
  seguroFrete        DECIMAL(12,2) NULL,
  valorPacote        DECIMAL(12,2) NULL,
  taxaJuros          DECIMAL(10,4) NULL,
  total              DECIMAL(12,2) NULL,
  bonusutilizado     DECIMAL(12,2) NULL,
  parcelas           VARCHAR(10) NULL,
  dadosTransacao1    VARCHAR(255) NULL,
  dadosTransacao2    VARCHAR(255) NULL,
  dadosTransacao3    VARCHAR(255) NULL,
  dadosTransacao4    VARCHAR(255) NULL,
  dadosTransacao5    VARCHAR(255) NULL,
  canalOrigem        VARCHAR(60) NULL,
  urlOrigem          VARCHAR(255) NULL,
  dataFaturamento    DATE NULL,
  cpf                VARCHAR(20) NULL,
  valorJuros         DECIMAL(12,2) NULL,
  valorDescontoParcela DECIMAL(12,2) NULL,
  TabelaPrecoId      VARCHAR(20) NULL,
  TabelaPrecoErpId   VARCHAR(20) NULL,
  TabelaPrecoNome    VARCHAR(80) NULL,
  DescontosExternos  DECIMAL(12,2) NULL,
  dataEnvio          DATE NULL,
  armazemId          VARCHAR(20) NULL,
  metodoPagamentoId  VARCHAR(20) NULL,
  transportadoraId   VARCHAR(20) NULL,
  qtdeProdutosUnicos INT NULL,
  qtdeProdutos       INT NULL,
  tipoPgto           VARCHAR(40) NULL,
  metodoPgto         VARCHAR(60) NULL,
  horaPedido         VARCHAR(20) NULL,
  Latitude           VARCHAR(30) NULL,
  Longitude          VARCHAR(30) NULL,
  passoPET           VARCHAR(10) NOT NULL DEFAULT 'NOVO',
  CodigoLojaResponsavel VARCHAR(5) NULL,
  LojaResponsavel    VARCHAR(40) NULL,
  PRIMARY KEY (codigo),
  KEY ix_eCommercePedido_loja (passo, passoPET, CodigoLojaResponsavel)
) ENGINE=InnoDB;

-- ===== Purchase orders =====

-- ===== Customer kiosk =====

-- The cities with their IBGE codes (filled from outside): the sign-up and the online-shop import
-- find a city's code by its name.
CREATE TABLE cidades_ibge (
  idIBGE VARCHAR(7) NOT NULL,
  cidade VARCHAR(80) NOT NULL DEFAULT '',
  PRIMARY KEY (idIBGE),
  KEY ix_cidades_ibge_cidade (cidade)
) ENGINE=InnoDB;

-- The kiosk's interest survey: three rows per answered survey (AREA, PRODUTOS, MARCAS) under the
-- customer's mobile number (area code and number, digits only); `valor` lists the codes chosen,
-- each followed by "," ("A00,A03,"), empty when none. Written only, read by nobody in the program:
-- no key and no index.
CREATE TABLE interesses (
  celular VARCHAR(20) NOT NULL DEFAULT '',
  tipo    VARCHAR(10) NOT NULL DEFAULT '',
  valor   VARCHAR(60) NOT NULL DEFAULT ''
) ENGINE=InnoDB;

-- ===== Batch robot =====

-- The till operators, that is the salespeople, copied from the ERP's operator table by batch sub-task 0
-- (IDOPERADORPDV: the ERP's code, kept as text). The salesperson reports join a receipt line to its
-- operator by CPF (cupomFiscalItens.IdentificacaoVendedor). The till password is never copied: SENHA
-- stays NULL.
CREATE TABLE operadorPDV (
  IDOPERADORPDV VARCHAR(20) NOT NULL,
  NOME          VARCHAR(80) NOT NULL DEFAULT '',
  SENHA         VARCHAR(20) NULL,
  CPF           VARCHAR(14) NULL,
  ACESSO        VARCHAR(20) NULL,
  GERENTE       TINYINT NOT NULL DEFAULT 0,
  ENDERECO      VARCHAR(120) NULL,
  NUM_ENDERE    VARCHAR(20) NULL,
  BAIRRO        VARCHAR(60) NULL,
  CIDADE        VARCHAR(60) NULL,
  UF            VARCHAR(2) NULL,
  CEP           VARCHAR(10) NULL,
  DDD           VARCHAR(4) NULL,
  FONE          VARCHAR(20) NULL,
  DATANASC      DATE NULL,
  DATAADMIS     DATE NULL,
  INATIVO       TINYINT NOT NULL DEFAULT 0,
  PRIMARY KEY (IDOPERADORPDV),
  KEY ix_operadorPDV_cpf (CPF)
) ENGINE=InnoDB;

-- The customer table of one till (numeroLoja, numeroPDV as in faunoradb2.produtosPDV), copied whole by
-- the till upload (batch sub-task 2).
CREATE TABLE clientesPDV (
  idclientesPDV BIGINT NOT NULL AUTO_INCREMENT,
  numeroLoja    SMALLINT NOT NULL,
  numeroPDV     SMALLINT NOT NULL,
  CPF           VARCHAR(20) NULL,
  Atividade     VARCHAR(60) NULL,
  PRIMARY KEY (idclientesPDV),
  KEY ix_clientesPDV_pdv (numeroLoja, numeroPDV)
) ENGINE=InnoDB;

-- A copy of part of the catalogue (faunoradb2.produtos) that the daily upkeep refreshes; the
-- statements on this schema (online-order lines, the store order list) name it without a schema.
CREATE TABLE produtos (
  CODIGO            INT NOT NULL,
  COD_ALT           VARCHAR(20) NOT NULL DEFAULT '',
  DESCR             VARCHAR(120) NOT NULL DEFAULT '',
  PRECO             DECIMAL(12,2) NOT NULL DEFAULT 0,
  PRCOMPRA          DECIMAL(12,4) NOT NULL DEFAULT 0,
  PRCOMPRA_BASE     DECIMAL(12,4) NOT NULL DEFAULT 0,
  PRCOMPRA_DESCONTO DECIMAL(8,4) NOT NULL DEFAULT 0,
  TRIBUTO           VARCHAR(10) NULL,
  CONFIG1           VARCHAR(40) NOT NULL DEFAULT '',
  CONFIG2           VARCHAR(40) NOT NULL DEFAULT '',
  CONFIG3           VARCHAR(60) NOT NULL DEFAULT '',
  CONFIG4           VARCHAR(10) NOT NULL DEFAULT '',
  PESO_LIQUIDO      DECIMAL(10,3) NULL,
  dataModificacao   DATE NULL,
  pCredSN           DECIMAL(8,4) NULL,
  vCredICMSSN       DECIMAL(12,2) NULL,
  IPI_P             DECIMAL(8,4) NULL,
  IPI_CST           VARCHAR(3) NULL,
  PIS_P             DECIMAL(8,4) NULL,
  PIS_CST           VARCHAR(3) NULL,
  COFINS_P          DECIMAL(8,4) NULL,
  COFINS_CST        VARCHAR(3) NULL,
  PRIMARY KEY (CODIGO)
) ENGINE=InnoDB;

-- The partner store's customers, copied by the partner sync (mode "G") from the partner's own ERP:
-- the CNPJ without its punctuation (digits, and the capital letters a CNPJ may hold since July 2026),
-- added once and never updated. No screen of this system reads them.
CREATE TABLE clientesVERDALIA (
  CNPJ          VARCHAR(20) NOT NULL,
  RAZAOSOCIAL   VARCHAR(150) NOT NULL DEFAULT '',
  CLASSIFICADOR VARCHAR(20) NOT NULL DEFAULT 'VERDALIA',
  PRIMARY KEY (CNPJ)
) ENGINE=InnoDB;

-- The online shop's notification mails, one row each, inserted untreated (tratado 0) by an outside mail
-- reader and treated by every batch run: principal 1 marks the payment row of an order (its amounts,
-- as texts with a decimal point, and the label of its store); entregue 0 paid, 1 in transport or
-- delivered, -1 cancelled, spread over every row of the order by numeroPedido.
CREATE TABLE eCommerceOpa (
  idOpa         INT NOT NULL AUTO_INCREMENT,
  dataRecebido  DATETIME NULL DEFAULT CURRENT_TIMESTAMP,
  assunto       VARCHAR(255) NULL,
  CORPOEMAIL    MEDIUMTEXT NULL,
  tratado       INT NOT NULL DEFAULT 0,
  principal     INT NOT NULL DEFAULT 0,
  entregue      INT NOT NULL DEFAULT 0,
  numeroPedido  VARCHAR(40) NULL,
  TotalBruto    VARCHAR(20) NULL,
  TotalLiquido  VARCHAR(20) NULL,
  Frete         VARCHAR(20) NULL,
  CupomDesconto VARCHAR(20) NULL,
  NomeLoja      VARCHAR(40) NULL,
  PRIMARY KEY (idOpa),
  KEY ix_eCommerceOpa_tratado (tratado, idOpa),
  KEY ix_eCommerceOpa_pedido (numeroPedido)
) ENGINE=InnoDB;
