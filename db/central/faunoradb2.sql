-- Schema faunoradb2: products, prices, stores, store requests, purchase orders, stock, promotions and
-- the service tables of the program. Re-running this file rebuilds the schema from nothing.
-- Each subsystem appends its own tables below, with the indexes its look-ups need.
DROP DATABASE IF EXISTS faunoradb2;
CREATE DATABASE faunoradb2 CHARACTER SET utf8mb4 COLLATE utf8mb4_general_ci;
USE faunoradb2;
SET SESSION sql_mode = 'STRICT_TRANS_TABLES,NO_ENGINE_SUBSTITUTION';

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
  KEY ix_nomeLoja_nome (nomeLoja),
  KEY ix_nomeLoja_cnpj (cnpj)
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

-- Catalogue: one product of the chain, code given by the ERP. A barcode is unique when given ('' = none,
-- which many products share), through the generated key column. DataModificacao follows every update
-- that does not set it, so a changed row waits for the ERP connector while DataModificacao >= DataSincronia.
CREATE TABLE produtos (
  codigo            INT NOT NULL,
  cod_alt           VARCHAR(20) NOT NULL DEFAULT '',
  descr             VARCHAR(120) NOT NULL DEFAULT '',
  preco             DECIMAL(12,2) NOT NULL DEFAULT 0,
  PRCOMPRA          DECIMAL(12,4) NOT NULL DEFAULT 0,
  prcompra_base     DECIMAL(12,4) NOT NULL DEFAULT 0,
  prcompra_DESCONTO DECIMAL(8,4) NOT NULL DEFAULT 0,
  prcompra_IPI      DECIMAL(8,4) NOT NULL DEFAULT 0,
  prcompra_MVA      DECIMAL(8,4) NOT NULL DEFAULT 0,
  prcompra_FRETE    DECIMAL(12,4) NOT NULL DEFAULT 0,
  dataCadastro      DATE NULL,
  config1           VARCHAR(40) NOT NULL DEFAULT '',
  config2           VARCHAR(40) NOT NULL DEFAULT '',
  config3           VARCHAR(60) NOT NULL DEFAULT '',
  CONFIG4           VARCHAR(10) NOT NULL DEFAULT '',
  FAMILIA           VARCHAR(40) NULL,
  peso              DECIMAL(10,3) NULL DEFAULT 0,
  peso_liquido      DECIMAL(10,3) NULL,
  altura            DECIMAL(10,2) NULL,
  largura           DECIMAL(10,2) NULL,
  comprimento       DECIMAL(10,2) NULL,
  inativo           INT NOT NULL DEFAULT 0,
  unidade           VARCHAR(6) NOT NULL DEFAULT '',
  cadastroLiberado  INT NOT NULL DEFAULT 0,
  PRECO_ECOMMERCE_FATOR DECIMAL(10,2) NULL DEFAULT 1,
  PRECO_ECOMMERCE   DECIMAL(12,2) NULL,
  PRECO_APP_FATOR   DECIMAL(10,2) NULL DEFAULT 1,
  PRECO_APP         DECIMAL(12,2) NULL,
  OFERTA_ECOMMERCE  DECIMAL(12,2) NULL,
  INICIO_OFERTA     DATETIME NULL,
  FINAL_OFERTA      DATETIME NULL,
  OFERTA_app        DECIMAL(12,2) NULL,
  INICIO_OFERTA_app DATETIME NULL,
  FINAL_OFERTA_app  DATETIME NULL,
  TRIBUT            VARCHAR(10) NULL,
  CL_FISCAL         VARCHAR(10) NULL,
  CODIGONCM         VARCHAR(10) NULL,
  CEST              VARCHAR(10) NULL,
  pCredSN           DECIMAL(8,4) NULL,
  vCredICMSSN       DECIMAL(12,2) NULL,
  IPI_P             DECIMAL(8,4) NULL,
  IPI_CST           VARCHAR(3) NULL,
  PIS_P             DECIMAL(8,4) NULL,
  PIS_CST           VARCHAR(3) NULL,
  COFINS_P          DECIMAL(8,4) NULL,
  COFINS_CST        VARCHAR(3) NULL,
  cnpj_fornecedor   VARCHAR(20) NULL,
  nome_fornecedor   VARCHAR(120) NULL,
  codigo_fornecedor VARCHAR(40) NULL,
  unidade_fornecedor VARCHAR(6) NULL,
  fator_conversao   VARCHAR(20) NULL,
  QTDMULTCPR        DECIMAL(10,3) NULL,
  urlFoto           VARCHAR(255) NULL,
  integraEcommerce  BOOLEAN NOT NULL DEFAULT FALSE,
  BloqueadoEcommerce INT NOT NULL DEFAULT 0,
  Rappi             INT NOT NULL DEFAULT 0,
  categoriaOpa      INT NULL,
  RappiCorredor     VARCHAR(80) NULL,
  RappiSubCorredor  VARCHAR(80) NULL,
  rankQTD           INT NOT NULL DEFAULT 99999,
  rankVALOR         INT NOT NULL DEFAULT 99999,
  -- The keys of the product record's last ten saves, newest first, written first in each save's
  -- transaction: a save whose answer was lost and the next try of it write its price rows once, even
  -- with other computers' saves of the product in between.
  chavesGravacao    VARCHAR(329) NULL,
  -- The ERP's own record, written only by the legacy ERP loader of the batch.
  GRUPO VARCHAR(40) NULL, FIGURA VARCHAR(40) NULL, MENSAGEM VARCHAR(120) NULL, MUDOU VARCHAR(10) NULL,
  DESCMAX DECIMAL(8,2) NULL, COMPLEMENT VARCHAR(120) NULL, ESTMIN DECIMAL(12,3) NULL, FORNECEDOR VARCHAR(40) NULL,
  ETIQUETADO VARCHAR(10) NULL, CONSIGNADO VARCHAR(10) NULL, COMISSAO DECIMAL(8,2) NULL, UNID_CAIXA DECIMAL(12,3) NULL,
  PROMOCAO VARCHAR(10) NULL, KIT VARCHAR(10) NULL, INTERESSE VARCHAR(40) NULL, SIT_TRIBUT VARCHAR(10) NULL,
  LOTEENVIO VARCHAR(20) NULL, ESPECLOJA VARCHAR(10) NULL, BICO VARCHAR(10) NULL, ACEITA_PED VARCHAR(10) NULL,
  OBJECTID VARCHAR(40) NULL, DOMAINID VARCHAR(40) NULL, OWNERID VARCHAR(40) NULL, CLASSID VARCHAR(40) NULL,
  SENDID VARCHAR(40) NULL, ATUALIZAR VARCHAR(10) NULL, PRECONOVO DECIMAL(12,2) NULL, CODUSUARIO VARCHAR(20) NULL,
  DTATUAL DATETIME NULL, FATOR DECIMAL(10,4) NULL, PRECPOND DECIMAL(12,4) NULL, SINCPNET VARCHAR(10) NULL,
  RECEIVEID VARCHAR(40) NULL, DATACAD DATETIME NULL, PREFEREN VARCHAR(10) NULL, DATA_ALT DATETIME NULL,
  OPER_ALT VARCHAR(20) NULL, ALIQPIS DECIMAL(8,4) NULL, ALIQCOFINS DECIMAL(8,4) NULL, TRIBPIS VARCHAR(10) NULL,
  TRIBCOFINS VARCHAR(10) NULL, TPPROD VARCHAR(10) NULL, COMBUST VARCHAR(10) NULL, TANQUE VARCHAR(10) NULL,
  CODTANQUE VARCHAR(10) NULL, DESCRRESUM VARCHAR(60) NULL, IAT VARCHAR(2) NULL, IPPT VARCHAR(2) NULL,
  IDMODELO VARCHAR(20) NULL, IDCLASSX VARCHAR(20) NULL, IDCLASSY VARCHAR(20) NULL, REVISTARIA VARCHAR(10) NULL,
  GUIDPAFECF VARCHAR(60) NULL, SIT_PISCOF VARCHAR(10) NULL, PESADO VARCHAR(10) NULL, CONDPROMOC VARCHAR(40) NULL,
  RESTRPEDID VARCHAR(10) NULL, TAMANHO VARCHAR(20) NULL, GRADE VARCHAR(20) NULL, COD_ANT VARCHAR(20) NULL,
  ORIGEM VARCHAR(10) NULL,
  DataModificacao   DATETIME NULL DEFAULT CURRENT_TIMESTAMP ON UPDATE CURRENT_TIMESTAMP,
  DataSincronia     DATETIME NULL DEFAULT '2000-01-01 00:00:00',
  cod_alt_chave     VARCHAR(20) AS (NULLIF(cod_alt, '')) PERSISTENT INVISIBLE,
  -- The final cost the components give: net (base less the discount) raised by IPI, plus, when there is a
  -- margin, 18% of what MVA adds over the net, plus freight. The purchase-cost routine copies it into
  -- PRCOMPRA; custo_pendente marks the products where PRCOMPRA differs, so that recomputing every
  -- product's cost visits those alone. Wider than PRCOMPRA: a cost past its range is never copied (the
  -- purchase-cost routine refuses components that give one).
  custo_componentes DECIMAL(30,4) AS (CASE WHEN prcompra_MVA > 0 THEN
    (prcompra_base - prcompra_base * prcompra_DESCONTO / 100) * (prcompra_IPI + 100) / 100
    + ((prcompra_base - prcompra_base * prcompra_DESCONTO / 100) * (prcompra_IPI + 100) / 100
       * (prcompra_MVA + 100) / 100 - (prcompra_base - prcompra_base * prcompra_DESCONTO / 100)) * 0.18
    + prcompra_FRETE
    ELSE (prcompra_base - prcompra_base * prcompra_DESCONTO / 100) * (prcompra_IPI + 100) / 100 + prcompra_FRETE
    END) PERSISTENT INVISIBLE,
  custo_pendente    TINYINT AS (PRCOMPRA <> custo_componentes) PERSISTENT INVISIBLE,
  -- The barcode written backwards: "the barcode ends with a counted code" is then a prefix range of
  -- this index (the collector check, the daily upkeep) instead of a scan of the catalogue.
  cod_alt_invertido VARCHAR(20) AS (REVERSE(cod_alt)) PERSISTENT INVISIBLE,
  PRIMARY KEY (codigo),
  UNIQUE KEY ux_produtos_cod_alt (cod_alt_chave),
  KEY ix_produtos_cod_alt (cod_alt),
  KEY ix_produtos_descr (descr),
  KEY ix_produtos_config3 (config3, cadastroLiberado),
  KEY ix_produtos_config2 (config2),
  KEY ix_produtos_subcorredor (RappiSubCorredor),
  KEY ix_produtos_custo_pendente (custo_pendente),
  KEY ix_produtos_cod_alt_invertido (cod_alt_invertido),
  KEY ix_produtos_fornecedor (cnpj_fornecedor, codigo_fornecedor),
  KEY ix_produtos_modificacao (DataModificacao)
) ENGINE=InnoDB;

-- One promotion of one product (the promotion register writes it; the counter, the catalogue, the
-- labels, the kiosk and the batch read it). CodigoProduto is produtos.codigo, compared as a number.
-- loja: two-digit store numbers separated by commas; a list holding "INAUGURA" is never listed.
-- Cartaz: 1 once the poster is made (NULL, as older rows have it, counts as made on the lists).
CREATE TABLE promocoes (
  idPromocoes      INT NOT NULL AUTO_INCREMENT,
  CodigoProduto    INT NOT NULL DEFAULT 0,
  DescricaoProduto VARCHAR(120) NOT NULL DEFAULT '',
  Tipo             VARCHAR(20) NOT NULL DEFAULT '',
  ARG1             VARCHAR(60) NULL,
  ARG2             VARCHAR(60) NULL,
  ARG3             VARCHAR(60) NULL,
  DataInicio       DATE NULL,
  DataFinal        DATE NULL,
  Exibe            INT NOT NULL DEFAULT 1,
  imagem           INT NOT NULL DEFAULT 0,
  loja             VARCHAR(200) NOT NULL DEFAULT '',
  Cartaz           INT NULL DEFAULT 0,
  -- The register's key for one save of new promotions, on the save's first row, made before its first
  -- try: a save whose answer was lost and the next try write the promotions once (NULL otherwise).
  chaveGravacao    CHAR(32) NULL,
  PRIMARY KEY (idPromocoes),
  UNIQUE KEY ux_promocoes_gravacao (chaveGravacao),
  KEY ix_promocoes_produto (CodigoProduto, DataInicio, DataFinal),
  -- the register's list of ended promotions (by first day) and of those not yet ended (by last day)
  KEY ix_promocoes_datas (DataInicio, DataFinal),
  KEY ix_promocoes_final (DataFinal)
) ENGINE=InnoDB;

-- Store requests to the distribution centre: one line per store and product.
CREATE TABLE pedidos (
  idpedidos           INT NOT NULL AUTO_INCREMENT,
  quantidade          DECIMAL(12,3) NOT NULL DEFAULT 0,
  produto             VARCHAR(120) NOT NULL DEFAULT '',
  peso                VARCHAR(20) NOT NULL DEFAULT '0',
  codigo              VARCHAR(20) NOT NULL DEFAULT '',
  codigobarra         VARCHAR(20) NOT NULL DEFAULT '',
  departamento        VARCHAR(40) NOT NULL DEFAULT '',
  grupo               VARCHAR(40) NOT NULL DEFAULT '',
  modelo              VARCHAR(60) NOT NULL DEFAULT '',
  status              VARCHAR(30) NOT NULL DEFAULT '',
  usuario             VARCHAR(80) NOT NULL DEFAULT '',
  loja                VARCHAR(40) NOT NULL DEFAULT '',
  codigoloja          VARCHAR(6) NOT NULL DEFAULT '',
  urgente             VARCHAR(1) NULL DEFAULT '',
  QUANTIDADE_SEPARADA DECIMAL(12,3) NULL,
  DataEntrega         DATETIME NULL,
  BaixaManual         VARCHAR(120) NULL,
  -- The barcode backwards: a store's lines whose barcode ends with a counted code are a prefix range.
  codigobarra_invertido VARCHAR(20) AS (REVERSE(codigobarra)) PERSISTENT INVISIBLE,
  PRIMARY KEY (idpedidos),
  KEY ix_pedidos_loja_status (codigoloja, status),
  KEY ix_pedidos_nomeloja_codigo (loja, codigo),
  KEY ix_pedidos_codigo (codigo),
  KEY ix_pedidos_codigobarra (codigobarra),
  KEY ix_pedidos_loja_barra_invertida (codigoloja, codigobarra_invertido)
) ENGINE=InnoDB;

-- Supplier models that stores order through the purchase-order system, with the rules of their
-- orders (maintained outside the program). A rule left NULL counts as the rule of a model without a
-- row. Grupo 1 lists the row among the product groups of the order manager. lojasDiretas: store
-- numbers each between commas (",3,12,").
CREATE TABLE pedidosModelosDiretos (
  id                   INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  modelo               VARCHAR(60) NOT NULL DEFAULT '',
  ativo                INT NOT NULL DEFAULT 1,
  email                VARCHAR(255) NULL,
  TempoEstoqueSugerido INT NULL DEFAULT 30,
  ForcaPeloCD          INT NULL DEFAULT 0,
  valorMinimo          DECIMAL(12,2) NULL DEFAULT 0,
  obrigaCaixa          INT NULL DEFAULT 0,
  obrigaAprovacao      INT NULL DEFAULT 0,
  lojasDiretas         VARCHAR(255) NULL,
  Grupo                INT NOT NULL DEFAULT 0,
  EnviaRelatorio       INT NOT NULL DEFAULT 0,
  KEY ix_pedidosModelosDiretos_modelo (modelo, ativo)
) ENGINE=InnoDB;

-- Price rows: dated purchase (tipopreco 0) and sale (tipopreco 1) prices of each product, appended
-- pending for the ERP connector (pending while DataModificacao >= DataSincronia).
CREATE TABLE Precos (
  idPrecos        INT NOT NULL AUTO_INCREMENT,
  tabela          VARCHAR(40) NOT NULL DEFAULT '',
  tipopreco       INT NOT NULL DEFAULT 0,
  vigenciapadrao  DATETIME NULL,
  regiao          VARCHAR(4) NOT NULL DEFAULT '',
  CodigoProduto   INT NOT NULL,
  InicioVigencia  DATE NULL,
  Preco           DECIMAL(12,2) NOT NULL DEFAULT 0,
  DataSincronia   DATETIME NULL,
  DataModificacao DATETIME NULL,
  PRIMARY KEY (idPrecos),
  KEY ix_Precos_tipo_inicio (tipopreco, InicioVigencia),
  KEY ix_Precos_produto (CodigoProduto, InicioVigencia),
  KEY ix_Precos_inicio (InicioVigencia)
) ENGINE=InnoDB;

-- Scheduled changes of a product's loyalty class and price; the batch robot applies the waiting rows
-- (DataModificacao > DataSincronia) whose DataVigencia has come.
CREATE TABLE PrecosLog (
  idPrecosLog     INT NOT NULL AUTO_INCREMENT,
  idProduto       VARCHAR(20) NOT NULL DEFAULT '',
  Config4Atual    VARCHAR(20) NOT NULL DEFAULT '',
  Config4Novo     VARCHAR(20) NOT NULL DEFAULT '',
  PrecoAtual      DECIMAL(12,2) NOT NULL DEFAULT 0,
  PrecoNovo       DECIMAL(12,2) NOT NULL DEFAULT 0,
  DataVigencia    DATE NULL,
  DataModificacao DATETIME NULL,
  DataSincronia   DATETIME NULL,
  PRIMARY KEY (idPrecosLog),
  KEY ix_PrecosLog_vigencia (DataVigencia),
  KEY ix_PrecosLog_produto (idProduto)
) ENGINE=InnoDB;

-- Loyalty rules: a factor and a shelf-label layout for a product code, a model, a loyalty class or
-- the leading part of a class, for one store or every store (numLoja 99). Maintained outside.
CREATE TABLE tabelaFidelidade (
  idtabelaFidelidade INT NOT NULL AUTO_INCREMENT,
  classificador      VARCHAR(60) NOT NULL DEFAULT '',
  numLoja            INT NOT NULL DEFAULT 99,
  fatorDesconto      DOUBLE NOT NULL DEFAULT 1,
  Layout             VARCHAR(10) NOT NULL DEFAULT 'SIMPLES',
  FORCA_FATOR        INT NULL,
  PRIMARY KEY (idtabelaFidelidade),
  KEY ix_tabelaFidelidade_classificador (classificador, numLoja)
) ENGINE=InnoDB;

-- ===== Grooming book and packages =====

-- ===== Service payments =====

-- ===== Central appointment book =====

-- ===== Veterinary clinic =====

-- ===== Product catalogue and prices =====

-- Categories of the shop platform (rows come from outside the program); a product points at one.
CREATE TABLE categoriasOpa (
  idcategoriasOpa INT NOT NULL,
  descricao       VARCHAR(80) NOT NULL DEFAULT '',
  PRIMARY KEY (idcategoriasOpa)
) ENGINE=InnoDB;

-- The loyalty classifiers a product may be given (produtos.CONFIG4).
CREATE TABLE classificadoresFidelidade (
  classificador VARCHAR(10) NOT NULL,
  PRIMARY KEY (classificador)
) ENGINE=InnoDB;

-- Online-shop categories (kept outside the program); codigoPai NULL for a top-level one.
CREATE TABLE categorias (
  CODIGO    INT NOT NULL,
  codigoPai INT NULL,
  Descr     VARCHAR(80) NOT NULL DEFAULT '',
  ativo     INT NOT NULL DEFAULT 1,
  PRIMARY KEY (CODIGO),
  KEY ix_categorias_ativo (ativo, CODIGO)
) ENGINE=InnoDB;

-- A product's link to an online-shop category, one row per pair.
CREATE TABLE produtosCategorias (
  CODIGO           INT NOT NULL AUTO_INCREMENT,
  CODIGO_PRODUTO   INT NOT NULL,
  CODIGO_CATEGORIA INT NOT NULL,
  PRIMARY KEY (CODIGO),
  UNIQUE KEY ux_produtosCategorias_par (CODIGO_PRODUTO, CODIGO_CATEGORIA)
) ENGINE=InnoDB;

-- A price and cost change waiting for the ERP's price import (filled outside the program);
-- alterado 1 once written to a price-change file.
CREATE TABLE alteracoes (
  idalteracoes INT NOT NULL AUTO_INCREMENT,
  codigo       INT NOT NULL,
  codbar       VARCHAR(20) NOT NULL DEFAULT '',
  PrecoNovo    DECIMAL(12,2) NOT NULL DEFAULT 0,
  custoNovo    DECIMAL(12,2) NOT NULL DEFAULT 0,
  DATACADASTRO DATE NULL,
  alterado     INT NOT NULL DEFAULT 0,
  PRIMARY KEY (idalteracoes),
  KEY ix_alteracoes_pendentes (alterado, idalteracoes)
) ENGINE=InnoDB;

-- A product that replaces another: codSai leaves, codFica stays (the order screens add the leaving
-- product's stock and sales to the staying one's).
CREATE TABLE produtosSubstitutos (
  idprodutosSubstitutos INT NOT NULL AUTO_INCREMENT,
  codFica      INT NOT NULL,
  codSai       INT NOT NULL,
  fator        DECIMAL(10,3) NOT NULL DEFAULT 1,
  DataInclusao DATETIME NULL DEFAULT CURRENT_TIMESTAMP,
  -- The key of a pair's insert, made before its first try: an insert whose answer was lost and the
  -- next try of it write one row (NULL for rows written otherwise).
  chaveGravacao CHAR(32) NULL,
  PRIMARY KEY (idprodutosSubstitutos),
  UNIQUE KEY ux_produtosSubstitutos_gravacao (chaveGravacao),
  KEY ix_produtosSubstitutos_fica (codFica),
  KEY ix_produtosSubstitutos_sai (codSai)
) ENGINE=InnoDB;

-- A sale and purchase price the ERP will apply to a product from a day on, copied from the ERP's own
-- table by the unattended upload (mode "8"); the shelf labels read the next one of a product.
CREATE TABLE precosnc (
  PRODUTO    INT NOT NULL,
  DATAINICIO DATE NOT NULL,
  PRVENDA    DECIMAL(12,2) NOT NULL DEFAULT 0,
  PRCOMPRA   DECIMAL(12,4) NOT NULL DEFAULT 0,
  ATUALIZADO VARCHAR(20) NULL,
  ESPECIFICO VARCHAR(20) NULL,
  EXCLUIR    VARCHAR(20) NULL,
  PRIMARY KEY (PRODUTO, DATAINICIO),
  KEY ix_precosnc_inicio (DATAINICIO)
) ENGINE=InnoDB;

-- Campaign price rules (filled outside the program): a factor for a product code, a model or class
-- code (three characters) or "TODOS"; modelo and DESCONTO serve the shelf labels.
CREATE TABLE tabelaAtacado (
  idtabelaAtacado     INT NOT NULL AUTO_INCREMENT,
  idCampanha          VARCHAR(10) NOT NULL,
  codigoClassificador VARCHAR(20) NOT NULL DEFAULT '',
  fator               DECIMAL(10,4) NOT NULL DEFAULT 1,
  modelo              VARCHAR(60) NULL,
  DESCONTO            DECIMAL(8,2) NULL,
  PRIMARY KEY (idtabelaAtacado),
  KEY ix_tabelaAtacado_campanha (idCampanha, codigoClassificador),
  KEY ix_tabelaAtacado_modelo (idCampanha, modelo)
) ENGINE=InnoDB;

-- The stock of one product in one store, brought from the ERP by the batch; nomeLoja is the store's
-- ERP number (nomeLoja.numeroLive).
CREATE TABLE estoqueLojas (
  codigo          INT NOT NULL,
  nomeLoja        VARCHAR(10) NOT NULL,
  estoque         DECIMAL(12,3) NOT NULL DEFAULT 0,
  DataModificacao DATETIME NULL DEFAULT CURRENT_TIMESTAMP ON UPDATE CURRENT_TIMESTAMP,
  PRIMARY KEY (codigo, nomeLoja),
  KEY ix_estoqueLojas_loja (nomeLoja, codigo)
) ENGINE=InnoDB;

-- ===== Promotions and text messages =====

-- ===== Shelf labels =====

-- The shelf-label look-up finds a product's wholesale discount by its model alone.
CREATE INDEX ix_tabelaAtacado_modelo_so ON tabelaAtacado (modelo);

-- ===== Purchase orders =====

-- Products that the stores order from the distribution centre only (filled outside the program).
CREATE TABLE pedidosItensCD (
  idpedidosItensCD INT NOT NULL AUTO_INCREMENT,
  idProduto        INT NOT NULL,
  PRIMARY KEY (idpedidosItensCD),
  UNIQUE KEY ux_pedidosItensCD_produto (idProduto)
) ENGINE=InnoDB;

-- The lines of the saved purchase orders: an order is the rows of one key (the moment of its save),
-- origin (Modelo) and store (Loja); quantities in units. ChaveURL (89 digits) opens the order on the
-- supplier's web page; goods receiving marks delivered lines (entregue, numeroNotaRecebida).
CREATE TABLE TelaPedido (
  id                   INT NOT NULL AUTO_INCREMENT,
  idTelaPedido         VARCHAR(19) NOT NULL,
  CodBarra             VARCHAR(20) NOT NULL DEFAULT '',
  Descricao            VARCHAR(120) NOT NULL DEFAULT '',
  Modelo               VARCHAR(60) NOT NULL DEFAULT '',
  EstCD                DECIMAL(12,3) NOT NULL DEFAULT 0,
  Estoq                DECIMAL(12,3) NOT NULL DEFAULT 0,
  Giro1Mes             DECIMAL(12,3) NOT NULL DEFAULT 0,
  Pedido               DECIMAL(12,3) NOT NULL DEFAULT 0,
  CodFornecedor        VARCHAR(40) NOT NULL DEFAULT '',
  `JustificaAlteração` VARCHAR(255) NOT NULL DEFAULT '',
  `SugestãoOriginal`   DECIMAL(12,3) NOT NULL DEFAULT 0,
  CodLive              INT NOT NULL,
  Departamento         VARCHAR(40) NOT NULL DEFAULT '',
  Grupo                VARCHAR(40) NOT NULL DEFAULT '',
  Loja                 VARCHAR(40) NOT NULL DEFAULT '',
  TempoProjetado       INT NOT NULL DEFAULT 0,
  Caixa                INT NOT NULL DEFAULT 0,
  Preco                DECIMAL(12,2) NOT NULL DEFAULT 0,
  Mkup                 DECIMAL(12,2) NOT NULL DEFAULT 0,
  Prcompra             DECIMAL(12,4) NOT NULL DEFAULT 0,
  Base                 DECIMAL(12,4) NOT NULL DEFAULT 0,
  Desconto             DECIMAL(8,4) NOT NULL DEFAULT 0,
  Ipi                  DECIMAL(8,4) NOT NULL DEFAULT 0,
  MVA                  DECIMAL(8,4) NOT NULL DEFAULT 0,
  Frete                DECIMAL(12,4) NOT NULL DEFAULT 0,
  ChaveURL             VARCHAR(89) NOT NULL DEFAULT '',
  LocalPedido          VARCHAR(12) NOT NULL DEFAULT '',
  status               VARCHAR(12) NOT NULL DEFAULT '',
  dataPedido           DATETIME NOT NULL DEFAULT CURRENT_TIMESTAMP,
  entregue             DECIMAL(12,3) NOT NULL DEFAULT 0,
  numeroNotaRecebida   VARCHAR(20) NULL,
  PRIMARY KEY (id),
  KEY ix_TelaPedido_pedido (idTelaPedido, Modelo, Loja),
  KEY ix_TelaPedido_produto (CodLive, dataPedido),
  KEY ix_TelaPedido_chaveurl (ChaveURL),
  KEY ix_TelaPedido_modelo (Modelo, idTelaPedido),
  KEY ix_TelaPedido_status (status, Modelo, Loja)
) ENGINE=InnoDB;

-- The lines of every supplier order file written, with the file's path (kept for the record).
CREATE TABLE pedidosFornecedores (
  idpedidosFornecedores INT NOT NULL AUTO_INCREMENT,
  codigoBarra        VARCHAR(20) NOT NULL DEFAULT '',
  Descricao          VARCHAR(120) NOT NULL DEFAULT '',
  modelo             VARCHAR(60) NOT NULL DEFAULT '',
  estoqueCD          DECIMAL(12,3) NOT NULL DEFAULT 0,
  estoqueLoja        DECIMAL(12,3) NOT NULL DEFAULT 0,
  giro               DECIMAL(12,3) NOT NULL DEFAULT 0,
  pedido             DECIMAL(12,3) NOT NULL DEFAULT 0,
  codigoFornecedor   VARCHAR(40) NOT NULL DEFAULT '',
  justificaAlteracao VARCHAR(255) NOT NULL DEFAULT '',
  pedidoOriginal     DECIMAL(12,3) NOT NULL DEFAULT 0,
  arquivo            VARCHAR(255) NOT NULL DEFAULT '',
  loja               VARCHAR(40) NOT NULL DEFAULT '',
  PRIMARY KEY (idpedidosFornecedores),
  -- a confirmation whose answer was lost looks its file's lines up before it writes them again
  KEY ix_pedidosFornecedores_arquivo (arquivo)
) ENGINE=InnoDB;

-- Units of one product sold in one month by one store (its nomeLive; "CD" the distribution centre's
-- own sales, "VERDALIA" the partner), rebuilt by the daily upkeep; mes is the month's first day.
CREATE TABLE giroLoja (
  idProduto  INT NOT NULL,
  mes        DATE NOT NULL,
  loja       VARCHAR(40) NOT NULL,
  quantidade DECIMAL(12,3) NOT NULL DEFAULT 0,
  PRIMARY KEY (idProduto, mes, loja),
  KEY ix_giroLoja_loja_mes (loja, mes)
) ENGINE=InnoDB;

-- ===== Goods receiving =====
-- One item of one recording of a received supplier invoice (NF-e), written by the invoice check: a
-- recording is the rows of one idNFE (the highest recorded plus one, taken in its turn) and one
-- dataupdate; recording an invoice again adds a new set. The collector check lets an invoice in when
-- a row of its key has a status holding APROVADA and compares the count with the rows of the key's
-- latest dataupdate. The *Live columns are the catalogue's side, the *Nota ones the invoice's, in the
-- catalogue's unit.
CREATE TABLE nfeRecebida (
  idnfeRecebida  INT NOT NULL AUTO_INCREMENT,
  idNFE          INT NOT NULL,
  codigoLive     INT NOT NULL DEFAULT 0,
  descricaoLive  VARCHAR(255) NOT NULL DEFAULT '',
  descricaoNota  VARCHAR(255) NOT NULL DEFAULT '',
  CustoLive      DECIMAL(15,4) NOT NULL DEFAULT 0,
  CustoNota      DECIMAL(15,4) NOT NULL DEFAULT 0,
  ipiLive        DECIMAL(15,4) NOT NULL DEFAULT 0,
  ipiNota        DECIMAL(15,4) NOT NULL DEFAULT 0,
  stLive         DECIMAL(15,4) NOT NULL DEFAULT 0,
  stNota         DECIMAL(15,4) NOT NULL DEFAULT 0,
  mvaNota        DECIMAL(15,4) NOT NULL DEFAULT 0,
  qtdNota        DECIMAL(15,4) NOT NULL DEFAULT 0,
  unConversao    VARCHAR(20) NOT NULL DEFAULT '',
  fatorConversao DECIMAL(15,4) NOT NULL DEFAULT 0,
  totalLive      DECIMAL(15,4) NOT NULL DEFAULT 0,
  totalNota      DECIMAL(15,4) NOT NULL DEFAULT 0,
  Tributo        VARCHAR(30) NOT NULL DEFAULT '',
  ncmLive        VARCHAR(20) NOT NULL DEFAULT '',
  ncmNota        VARCHAR(20) NOT NULL DEFAULT '',
  eanLive        VARCHAR(20) NOT NULL DEFAULT '',
  eanNota        VARCHAR(20) NOT NULL DEFAULT '',
  CEST           VARCHAR(20) NOT NULL DEFAULT '',
  CFOP           VARCHAR(10) NOT NULL DEFAULT '',
  codNota        VARCHAR(60) NOT NULL DEFAULT '',
  freteLive      DECIMAL(15,4) NOT NULL DEFAULT 0,
  freteNota      DECIMAL(15,4) NOT NULL DEFAULT 0,
  cstNota        VARCHAR(10) NOT NULL DEFAULT '',
  unidadeNota    VARCHAR(10) NOT NULL DEFAULT '',
  Origem         VARCHAR(255) NOT NULL DEFAULT '',
  OrigemCNPJ     VARCHAR(20) NOT NULL DEFAULT '',
  Destino        VARCHAR(255) NOT NULL DEFAULT '',
  DestinoCNPJ    VARCHAR(20) NOT NULL DEFAULT '',
  numeroNota     VARCHAR(20) NOT NULL DEFAULT '',
  Chave          VARCHAR(60) NOT NULL DEFAULT '',
  status         VARCHAR(40) NOT NULL DEFAULT '',
  qtdPedido      DECIMAL(15,4) NOT NULL DEFAULT 0,
  dataupdate     DATETIME NOT NULL,
  pCredSN        DECIMAL(15,4) NOT NULL DEFAULT 0,
  vCredICMSSN    DECIMAL(15,4) NOT NULL DEFAULT 0,
  IPI_P          DECIMAL(15,4) NOT NULL DEFAULT 0,
  IPI_CST        DECIMAL(15,4) NOT NULL DEFAULT 0,
  PIS_P          DECIMAL(15,4) NOT NULL DEFAULT 0,
  PIS_CST        DECIMAL(15,4) NOT NULL DEFAULT 0,
  COFINS_P       DECIMAL(15,4) NOT NULL DEFAULT 0,
  COFINS_CST     DECIMAL(15,4) NOT NULL DEFAULT 0,
  PRIMARY KEY (idnfeRecebida),
  KEY ix_nfeRecebida_idNFE (idNFE),
  KEY ix_nfeRecebida_chave (Chave, dataupdate)
) ENGINE=InnoDB;

-- The turn of the recordings of nfeRecebida: its one row is locked by each recording's transaction
-- first (and counted in gravacoes), so recordings take their idNFE and look for a later recording of
-- their keys one after the other, each seeing every recording committed before it.
CREATE TABLE nfeRecebidaVez (
  id        TINYINT NOT NULL,
  gravacoes BIGINT NOT NULL DEFAULT 0,
  PRIMARY KEY (id)
) ENGINE=InnoDB;
INSERT INTO nfeRecebidaVez (id) VALUES (1);

-- Box codes: the item and the units one box stands for. The collector check turns a counted box code
-- into its item's barcode and units; its box-code dialog registers one (a second registration of a
-- box code replaces the first).
CREATE TABLE relacaoDucEan (
  idrelacaoDucEan INT NOT NULL AUTO_INCREMENT,
  DUC             VARCHAR(20) NOT NULL,
  EAN             VARCHAR(20) NOT NULL DEFAULT '',
  FATOR           INT NOT NULL DEFAULT 1,
  PRIMARY KEY (idrelacaoDucEan),
  UNIQUE KEY ux_relacaoDucEan_duc (DUC)
) ENGINE=InnoDB;

-- The factor on the purchase cost of goods counted from one store (or "Outro (Fornecedor)") to
-- another, by the names the collector check lists. Filled outside the program.
CREATE TABLE mkupTransferencia (
  idmkupTransferencia INT NOT NULL AUTO_INCREMENT,
  lojaorigem          VARCHAR(40) NOT NULL,
  lojadestino         VARCHAR(40) NOT NULL,
  mkup                DECIMAL(10,4) NULL,
  PRIMARY KEY (idmkupTransferencia),
  KEY ix_mkupTransferencia_lojas (lojaorigem, lojadestino)
) ENGINE=InnoDB;

-- ===== Customer kiosk =====

-- ===== Batch robot =====
-- The task scheduler's slots (0 to 14), kept by staff outside the program and read when the scheduler
-- starts. URL: a batch sub-task digit, or a command line (the ERP connector for "PRODUTO"/"PRECO").
-- Horarios: the times the slot is due, written as the clock writes them ("08:00:00;13:30:00"), or
-- "0:00" for every ten-minute mark; NULL or empty: only by its button.
CREATE TABLE agendadorTarefa (
  idAgendadorTarefa INT NOT NULL,
  URL               VARCHAR(255) NULL,
  Horarios          VARCHAR(255) NULL,
  PRIMARY KEY (idAgendadorTarefa)
) ENGINE=InnoDB;

-- The product table of one till (numeroLoja: the store's numLoja; numeroPDV: the till's number), copied
-- whole by the till upload (batch sub-task 2), which replaces a till's rows in one transaction.
CREATE TABLE produtosPDV (
  idprodutosPDV BIGINT NOT NULL AUTO_INCREMENT,
  numeroLoja    SMALLINT NOT NULL,
  numeroPDV     SMALLINT NOT NULL,
  codigo        INT NOT NULL,
  preco         DECIMAL(18,6) NULL,
  tribut        VARCHAR(10) NULL,
  cod_alt       VARCHAR(20) NULL,
  config3       VARCHAR(60) NULL,
  config4       VARCHAR(20) NULL,
  descmax       DECIMAL(12,6) NULL,
  PRIMARY KEY (idprodutosPDV),
  KEY ix_produtosPDV_pdv (numeroLoja, numeroPDV)
) ENGINE=InnoDB;

-- The central copy of a store's local product table (PRCADAST of the local file PRODUTOS), uploaded by
-- the legacy product upload of the batch: the local table's 30 columns in its layout, by product code.
CREATE TABLE prcadast (
  pr_cod           INT NOT NULL,
  pr_nome          VARCHAR(120) NOT NULL DEFAULT '',
  pr_aplic         VARCHAR(60) NOT NULL DEFAULT '',
  pr_codfabr       VARCHAR(20) NOT NULL DEFAULT '',
  pr_prmarca       VARCHAR(60) NOT NULL DEFAULT '',
  pr_modelo        VARCHAR(60) NOT NULL DEFAULT '',
  pr_unid          VARCHAR(20) NOT NULL DEFAULT '',
  pr_custo         DECIMAL(14,4) NOT NULL DEFAULT 0,
  pr_prec1         DECIMAL(12,2) NOT NULL DEFAULT 0,
  pr_preco         DECIMAL(12,2) NOT NULL DEFAULT 0,
  pr_perc1         DECIMAL(14,4) NOT NULL DEFAULT 0,
  pr_perc2         DECIMAL(14,4) NOT NULL DEFAULT 0,
  pr_perc3         DECIMAL(14,4) NOT NULL DEFAULT 0,
  pr_prec2         DECIMAL(12,2) NOT NULL DEFAULT 0,
  pr_peso          DECIMAL(12,3) NOT NULL DEFAULT 0,
  pr_prec3         DECIMAL(12,2) NOT NULL DEFAULT 0,
  pr_comissao      DECIMAL(8,2) NOT NULL DEFAULT 0,
  pr_local         VARCHAR(1) NOT NULL DEFAULT '',
  pr_ultatu        DATE NULL,
  pr_inativo_geral VARCHAR(1) NOT NULL DEFAULT '',
  pr_estoque       DECIMAL(14,3) NOT NULL DEFAULT 0,
  pr_estmin        DECIMAL(14,3) NOT NULL DEFAULT 0,
  pr_estmax        DECIMAL(14,3) NOT NULL DEFAULT 0,
  pr_descmax       DECIMAL(8,2) NOT NULL DEFAULT 0,
  pr_margem        DECIMAL(10,4) NOT NULL DEFAULT 0,
  pr_precant       DECIMAL(12,2) NOT NULL DEFAULT 0,
  pr_qtdemb        DECIMAL(12,3) NOT NULL DEFAULT 0,
  pr_datacad       DATE NULL,
  pr_ultcompra     DATE NULL,
  pr_promo         VARCHAR(10) NOT NULL DEFAULT '',
  PRIMARY KEY (pr_cod)
) ENGINE=InnoDB;
