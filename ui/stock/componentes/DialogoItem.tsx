import { useEffect, useId, useState } from 'react';
import { traduzirErro } from '../../core/erros';
import { idDoEnvio } from '../../core/umaVez';
import { lerMoeda } from '../../core/formatacao';
import { INFO_TIPO_ITEM, TIPOS_ITEM } from '../../core/vocabulario';
import { criarItem, editarItem } from '../api/itens';
import { linhaMargem } from '../regras/estoque';
import { formItem, quantidadeInicial, registroItem, type FormItem, type ItemLido } from '../regras/item';
import { Alerta, Botao, Campo, Dialogo } from '../kit';
import { CampoDinheiro } from './CampoDinheiro';
import { CampoQuantidade } from './CampoQuantidade';

interface Props {
  /** `nova` creates; a row edits it. */
  alvo: 'nova' | ItemLido;
  onFechar: () => void;
  onSalvo: () => void;
}

/** "Novo item" / "Editar item". Mounted per opening, so the form starts over each time. */
export function DialogoItem({ alvo, onFechar, onSalvo }: Props) {
  const item = alvo === 'nova' ? null : alvo;
  const [form, setForm] = useState<FormItem>(() => formItem(item));
  const [erro, setErro] = useState<string | null>(null);
  const [salvando, setSalvando] = useState(false);
  const [idDoItem] = useState(idDoEnvio);
  const muda = (mudanca: Partial<FormItem>) => setForm((f) => ({ ...f, ...mudanca }));
  const margem = linhaMargem(lerMoeda(form.custo), lerMoeda(form.preco));
  const idNome = useId();
  // After the dialog's own effect has opened it: a field in a closed dialog cannot take the focus.
  useEffect(() => document.getElementById(idNome)?.focus(), [idNome]);

  async function salvar(e: React.FormEvent) {
    e.preventDefault();
    const r = registroItem(form);
    if ('erro' in r) {
      setErro(r.erro);
      return;
    }
    setSalvando(true);
    try {
      if (item) await editarItem(item.id, r.registro);
      else await criarItem(idDoItem([form]), r.registro, quantidadeInicial(form));
    } catch (falha) {
      setErro(traduzirErro(falha));
      setSalvando(false);
      return;
    }
    onSalvo();
  }

  return (
    <Dialogo
      aberto
      titulo={item ? 'Editar item' : 'Novo item'}
      onFechar={onFechar}
      rodape={
        <>
          <Botao onClick={onFechar}>Cancelar</Botao>
          <Botao variante="primario" type="submit" form="form-item" disabled={salvando}>
            {salvando ? 'Salvando…' : 'Salvar'}
          </Botao>
        </>
      }
    >
      <form id="form-item" noValidate onSubmit={(e) => void salvar(e)} className="flex flex-col gap-3">
        {erro && <Alerta tom="erro">{erro}</Alerta>}
        <fieldset className="flex flex-col gap-1">
          <legend className="mb-1 text-sm font-medium">O que é</legend>
          <div className="grid grid-cols-2 gap-2">
            {TIPOS_ITEM.map((t) => (
              <button
                key={t}
                type="button"
                aria-pressed={form.tipo === t}
                onClick={() => muda({ tipo: t })}
                className={`flex flex-col items-start rounded-md border px-3 py-2 text-left cursor-pointer ${
                  form.tipo === t ? 'border-acento bg-acento-fraco' : 'border-borda-forte'
                }`}
              >
                <span className="text-sm font-medium">{INFO_TIPO_ITEM[t].rotulo}</span>
                <span className="text-xs text-texto-fraco">{INFO_TIPO_ITEM[t].dica}</span>
              </button>
            ))}
          </div>
        </fieldset>
        <Campo id={idNome} rotulo="Nome" value={form.nome} onChange={(e) => muda({ nome: e.target.value })} />
        <Campo
          rotulo="Código (SKU)"
          dica="É o que o leitor de código de barras procura no caixa"
          value={form.sku}
          onChange={(e) => muda({ sku: e.target.value })}
        />
        <div className="grid grid-cols-2 gap-3">
          {item ? (
            <Campo rotulo="Estoque atual" readOnly value={form.estoque} dica="Muda por entrada, venda, OS ou conferência" />
          ) : (
            <CampoQuantidade
              rotulo="Quantidade inicial"
              dica="Entra no extrato como primeira entrada"
              value={form.estoque}
              onValor={(estoque) => muda({ estoque })}
            />
          )}
          <CampoQuantidade
            rotulo="Estoque mínimo"
            dica="Abaixo disso entra na lista de compras"
            value={form.minimo}
            onValor={(minimo) => muda({ minimo })}
          />
        </div>
        <div className="grid grid-cols-2 gap-3">
          <CampoDinheiro rotulo="Custo" value={form.custo} onValor={(custo) => muda({ custo })} />
          <CampoDinheiro rotulo="Preço de venda" value={form.preco} onValor={(preco) => muda({ preco })} />
        </div>
        {margem && <p className="text-sm text-texto-fraco">{margem}</p>}
        {item && (
          <p className="rounded-md bg-superficie-alta px-3 py-2 text-xs text-texto-fraco">
            O saldo não se digita mais aqui. Chegou mercadoria, use <strong>Dar entrada</strong>; contou a prateleira e deu
            diferente, use <strong>Conferir</strong>. Assim o extrato do item explica cada número.
          </p>
        )}
      </form>
    </Dialogo>
  );
}
