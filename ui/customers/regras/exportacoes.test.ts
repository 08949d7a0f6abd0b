import { describe, expect, it } from 'vitest';
import { csvClientes, csvEstoque, csvOrdens, csvVendas, type OrdemExportada } from './exportacoes';

// A row as the file holds it: the builders' text split back, the header dropped.
const linhas = (csv: string) => csv.slice(1).split('\r\n').slice(1);

describe('export builders', () => {
  it('customers: phone masked at 11 digits, as stored at 13, CPF as digits, note quoted with its break', () => {
    const csv = csvClientes([
      { nome: 'Ana', telefone: '11988887777', cpf: '52998224725', endereco: null, observacao: 'liga; à tarde\nsempre', criado_em: '2026-03-02T05:00:00Z' },
      { nome: 'Bia "B"', telefone: '5511988887777', cpf: null, endereco: 'Rua A, 1', observacao: null, criado_em: '2026-03-02T05:00:00Z' },
    ]);
    expect(csv.split('\r\n')[0]).toBe('\uFEFFNome;Telefone;CPF;Endereço;Observação;Cliente desde');
    expect(linhas(csv)).toEqual([
      'Ana;(11) 98888-7777;52998224725;;"liga; à tarde\nsempre";02/03/2026',
      '"Bia ""B""";5511988887777;;Rua A, 1;;02/03/2026',
    ]);
  });

  it('orders: labels, money, yes/no, "—" for an absent forecast and delivery, empty without customer', () => {
    const ordem: OrdemExportada = {
      numero: 7, status: 'em_reparo', defeito_relatado: 'não liga', laudo_tecnico: null, acessorios: 'capa',
      valor_servico: '150.00', valor_pecas: 80, desconto: '-0', valor_total: 230, forma_pagamento: 'pix', pago: false,
      garantia_dias: 90, data_entrada: '2026-03-02T05:00:00Z', data_previsao: null, data_entrega: null,
      cliente: null, aparelho: { marca: 'Samsung', modelo: 'A10', imei: null }, tecnico: { nome: 'Rui' },
    };
    expect(linhas(csvOrdens([ordem]))).toEqual([
      '7;Em reparo;;;Samsung A10;;não liga;;capa;Rui;150,00;80,00;0,00;230,00;Pix;não;90;02/03/2026;—;—',
    ]);
  });

  it('sales: "Consumidor" without customer, empty "Cancelada em" when not cancelled', () => {
    const venda = {
      numero: 3, subtotal: 1234.5, desconto: 0, total: '1234.50', forma_pagamento: 'credito', pago: true, observacao: null,
      cancelada_em: null, cancelada_motivo: null, criado_em: '2026-03-02T05:04:00Z', cliente: null,
    };
    const cancelada = { ...venda, numero: 4, cancelada_em: '2026-03-02T06:00:00Z', cancelada_motivo: 'desistiu', cliente: { nome: 'Ana' } };
    const [uma, outra] = linhas(csvVendas([venda, cancelada]));
    expect(uma).toMatch(/^3;02\/03\/2026 às \d\d:04;Consumidor;1234,50;0,00;1234,50;Cartão de crédito;sim;;;$/);
    expect(outra).toMatch(/^4;.*;Ana;.*;sim;02\/03\/2026 às \d\d:00;desistiu;$/);
  });

  it('stock: signed quantity bare, 0,00 without a unit cost, the movement label', () => {
    const csv = csvEstoque([
      { tipo: 'venda', quantidade: -2, custo_unit: null, fornecedor: null, observacao: '=SOMA(A1)', criado_em: '2026-03-02T05:00:00Z', peca: { nome: 'Tela', sku: 'T1' }, usuario: null },
    ]);
    expect(linhas(csv)[0]).toMatch(/^02\/03\/2026 às \d\d:00;Tela;T1;Venda no balcão;-2;0,00;;;'=SOMA\(A1\)$/);
  });
});
