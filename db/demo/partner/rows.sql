-- The partner store's demo rows, dated from the day the set-up runs: two customers registered in the
-- last 15 days (one with an apostrophe in its name) and one older; products that the catalogue knows
-- by their barcodes, one it does not know and one without a barcode; this month's normal invoice
-- lines, a cancelled one and one of last month.
INSERT INTO pessoas VALUES (1, '12.345.678/0001-90', 'PET D''OURO COMERCIO LTDA', CURRENT_DATE - 2);
INSERT INTO pessoas VALUES (2, '23.456.789/0001-01', 'AGROPECUARIA BOM PASTO', CURRENT_DATE - 10);
INSERT INTO pessoas VALUES (3, '34.567.890/0001-12', 'CLINICA VETERINARIA ANTIGA', CURRENT_DATE - 40);
INSERT INTO produto VALUES (1, '7891000100103', 14, 'RACAO PREMIUM CAES ADULTOS 15KG');
INSERT INTO produto VALUES (2, '7891000100202', 6.5, 'RACAO PREMIUM CAES FILHOTES 3KG');
INSERT INTO produto VALUES (3, '7891000100707', 40, 'PETISCO BIFINHO CARNE 60G');
INSERT INTO produto VALUES (4, '9990001112223', 3, 'BRINQUEDO CORDA GRANDE');
INSERT INTO produto VALUES (5, '', 2, 'SACOLA AVULSA');
INSERT INTO prod_nfs VALUES (1, 1, 2, CURRENT_DATE, 'N');
INSERT INTO prod_nfs VALUES (2, 1, 1, CURRENT_DATE, 'N');
INSERT INTO prod_nfs VALUES (3, 2, 1.5, CURRENT_DATE, 'N');
INSERT INTO prod_nfs VALUES (4, 3, 12, CURRENT_DATE, 'N');
INSERT INTO prod_nfs VALUES (5, 3, 5, CURRENT_DATE, 'C');
INSERT INTO prod_nfs VALUES (6, 4, 1, CURRENT_DATE, 'N');
INSERT INTO prod_nfs VALUES (7, 1, 30, CURRENT_DATE - 40, 'N');
