-- Demo of the online-shop orders: the online shop's own store 17 (letter G, which receives the orders
-- no store's radius covers and the refused ones), the cities with their IBGE codes, and the catalogue
-- copy of faunoradb4 that the order list and the order dialog read descriptions from. The orders come
-- in through "Importar" (mode "D" at the head office) from the demo workbook
-- PEDIDOS_ECOMMERCE/PlanilhaPedidosEcommerce.xlsx of the program folder (db/demo/shop); scripts/run
-- answers their addresses with a geocoding service of its own.
USE faunoradb2;

INSERT INTO nomeLoja (idloja, numLoja, nomeLoja, nomeLive, letraLoja, numeroLive, preInaugura, ativo, cnpj, DADOS) VALUES
  (17, 17, 'LOJA VIRTUAL', 'LJ-ECOMMERCE', 'G', '117', 0, 1, '11222333000951', 'Faunora Pet Loja Virtual');

USE faunoradb4;

INSERT INTO relacaoLojaServico (idServico, NomeLoja, NomeLive, IdLive, Tosa, vet, Ativo, email, Latitude, Longitude, RaioEcommerce) VALUES
  (17, 'LOJA VIRTUAL', 'LJ-ECOMMERCE', 17, -1, -1, 0, 'lojavirtual@faunora.local', NULL, NULL, 0);

INSERT INTO cidades_ibge (idIBGE, cidade) VALUES
  ('3550308', 'Sao Paulo'), ('3509502', 'Campinas'), ('3556206', 'Valinhos'), ('3518800', 'Guarulhos'),
  ('3534401', 'Osasco'), ('3547809', 'Santo Andre'), ('3548708', 'Sao Bernardo do Campo'),
  ('2611606', 'Recife'), ('2609600', 'Olinda');

INSERT INTO produtos (CODIGO, COD_ALT, DESCR, PRECO, PRCOMPRA, PRCOMPRA_BASE, PRCOMPRA_DESCONTO, TRIBUTO, CONFIG1,
                      CONFIG2, CONFIG3, CONFIG4, PESO_LIQUIDO, dataModificacao, pCredSN, vCredICMSSN, IPI_P, IPI_CST,
                      PIS_P, PIS_CST, COFINS_P, COFINS_CST)
SELECT codigo, cod_alt, descr, preco, PRCOMPRA, prcompra_base, prcompra_DESCONTO, TRIBUT, config1, config2, config3,
       CONFIG4, peso_liquido, dataCadastro, pCredSN, vCredICMSSN, IPI_P, IPI_CST, PIS_P, PIS_CST, COFINS_P, COFINS_CST
FROM faunoradb2.produtos;
