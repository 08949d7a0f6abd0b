import { formatarMoeda, mascaraMoeda } from '../../core/formatacao';
import type { FormaPagamento } from '../../core/vocabulario';
import type { LinhaCarrinho, Totais } from '../regras/carrinho';
import { Botao, Campo, CampoMarcar } from '../kit';
import { FormasPagamento } from '../../core/kit';
import { LinhaDoCarrinho } from './LinhaDoCarrinho';

interface Props {
  carrinho: readonly LinhaCarrinho[];
  totais: Totais;
  desconto: string;
  forma: FormaPagamento;
  pago: boolean;
  registrando: boolean;
  onLimpar: () => void;
  onQuantidade: (pecaId: string, passo: number) => void;
  onPreco: (pecaId: string, centavos: number) => void;
  onTirar: (pecaId: string) => void;
  onDesconto: (texto: string) => void;
  onForma: (forma: FormaPagamento) => void;
  onPago: (pago: boolean) => void;
  onFinalizar: () => void;
  /** Back to the search field for the next scan. */
  onPronto: () => void;
}

function Soma({ rotulo, valor, forte = false }: { rotulo: string; valor: number; forte?: boolean }) {
  return (
    <div className={`flex items-baseline justify-between ${forte ? 'text-lg font-semibold text-texto' : 'text-sm text-texto-fraco'}`}>
      <span>{rotulo}</span>
      <span data-testid={`soma-${rotulo.toLowerCase()}`} className="tabular-nums">
        {formatarMoeda(valor / 100)}
      </span>
    </div>
  );
}

export function Carrinho(p: Props) {
  const { carrinho, totais } = p;
  return (
    <section aria-labelledby="titulo-carrinho" className="flex flex-col gap-3 rounded-lg border border-borda bg-superficie p-4">
      <div className="flex items-center justify-between">
        <h2 id="titulo-carrinho" className="text-base font-semibold text-texto">
          Carrinho
        </h2>
        {carrinho.length > 0 && (
          <Botao variante="fantasma" tamanho="sm" onClick={p.onLimpar}>
            Limpar
          </Botao>
        )}
      </div>
      {carrinho.length === 0 ? (
        <p className="py-6 text-center text-sm text-texto-apagado">Nada no carrinho.</p>
      ) : (
        <>
          <ul className="flex flex-col divide-y divide-borda">
            {carrinho.map((l) => (
              <LinhaDoCarrinho
                key={l.pecaId}
                linha={l}
                onQuantidade={(passo) => p.onQuantidade(l.pecaId, passo)}
                onPreco={(c) => p.onPreco(l.pecaId, c)}
                onTirar={() => p.onTirar(l.pecaId)}
                onPronto={p.onPronto}
              />
            ))}
          </ul>
          <div className="flex flex-col gap-2 border-t border-borda pt-3">
            <Soma rotulo="Subtotal" valor={totais.subtotal} />
            <Campo
              rotulo="Desconto"
              prefixo="R$"
              placeholder="0,00"
              inputMode="numeric"
              value={p.desconto}
              onChange={(e) => p.onDesconto(e.target.value === '' ? '' : mascaraMoeda(e.target.value))}
              onKeyDown={(e) => {
                if (e.key !== 'Enter') return;
                e.preventDefault();
                p.onPronto();
              }}
            />
            <Soma rotulo="Total" valor={totais.total} forte />
          </div>
          <FormasPagamento forma={p.forma} onEscolher={p.onForma} />
          <CampoMarcar
            rotulo="Recebido agora"
            descricao={p.pago ? 'Entra no caixa do dia.' : 'Fica na lista de a receber até alguém dar baixa.'}
            checked={p.pago}
            onChange={(e) => p.onPago(e.target.checked)}
          />
          <Botao variante="primario" disabled={p.registrando} onClick={p.onFinalizar} className="h-11 text-base">
            {p.registrando ? 'Registrando…' : `Finalizar ${formatarMoeda(totais.total / 100)}`}
          </Botao>
        </>
      )}
    </section>
  );
}
